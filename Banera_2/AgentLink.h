#pragma once
// The game's requests to the agent character given to _Startup (AgentCharacter). Without a
// character every request does nothing.
#include "Variant.h"
#include <string>

class QWidget;

namespace PICGAME_NS {

void AgentStopAll();
void AgentPlay(const std::string &animation);
// An empty recording speaks the text alone.
void AgentSpeak(const std::string &text, const std::string &recording);
void AgentMoveBeside(QWidget *control);
// The agent wait's first half, for the request queued last: stores its id in the shell's
// AwaitedRequestId, then raises AgentBusy. A character that is not loaded gives no request to
// wait for, so the flag is lowered instead.
void AgentAwaitLatestRequest();

} // namespace PICGAME_NS
