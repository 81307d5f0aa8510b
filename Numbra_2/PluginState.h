#pragma once
// What the plug-in keeps between its entry points: one game window at a time.
#include <string>

class IGameHost;
class TAgentCharacter;

namespace Calcform {

class TFCalcForm;

extern TFCalcForm *&FCalcForm;          // the open window, or nullptr (exported as _FCalcForm)
extern IGameHost *HostForm;             // the shell form of the last _OpenPackForm
extern IGameHost *AgentBusyPtr;         // where AgentBusy and AwaitedRequestId live
extern TAgentCharacter *AgentCharacter; // the character of the last _Startup
extern std::string AppDir;              // program folder, with a trailing separator
extern bool GameRunning;
extern bool SavedNumLock; // NumLock as it was when the window opened

// The shell's close button on or off (the shell form outlives every game window).
void EnableHostClose(bool enable);

} // namespace Calcform
