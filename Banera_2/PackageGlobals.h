#pragma once
// The package's state, one set per loaded plug-in, shared by its successive game windows.
#include "Variant.h"
#include <atomic>
#include <string>
#include <vector>

class IGameHost;
class TAgentCharacter;
class QWidget;

namespace PICGAME_NS {
class TFMathForm;
}

// The game window, exported as a data variable as the package convention has it.
extern "C" __attribute__((visibility("default"))) PICGAME_NS::TFMathForm *_FMathForm;

namespace PICGAME_NS {

inline PICGAME_NS::TFMathForm *&FMathForm = _FMathForm;

// The shell form given to the last _OpenPackForm, and its agent-wait pair.
extern IGameHost *HostForm;
extern std::atomic<bool> *AgentBusyPtr;
extern std::atomic<int> *AwaitedRequestIdPtr;
// The character given to the last _Startup; none once its window is gone.
extern TAgentCharacter *AgentCharacter;
// The program folder with a trailing separator.
extern std::string AppDir;
// The game window is open and active; lowered on the GUI thread, polled by the worker.
extern std::atomic<bool> GameRunning;

// The picture numbers of the current pass.
extern std::vector<int> PictureOrder;
// The typed character of the previous keystroke (0: none); kept from one window to the next.
extern char LastKey;

} // namespace PICGAME_NS
