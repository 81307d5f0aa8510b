/*
 * Defines the package-wide state declared in PackageGlobals.h, all empty or null until the entry
 * points fill it.
 */
#include "PackageGlobals.h"

PICGAME_NS::TFMathForm *_FMathForm = nullptr;

namespace PICGAME_NS {

IGameHost *HostForm = nullptr;
std::atomic<bool> *AgentBusyPtr = nullptr;
std::atomic<int> *AwaitedRequestIdPtr = nullptr;
TAgentCharacter *AgentCharacter = nullptr;
std::string AppDir;
std::atomic<bool> GameRunning{false};
std::vector<int> PictureOrder;
char LastKey = 0;

} // namespace PICGAME_NS
