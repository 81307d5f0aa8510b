#pragma once
// The game's agent requests as the tests see them: every request is recorded instead of played.
// AgentAwaitLatestRequest raises the host's AgentBusy as the real one does; a test lowers it
// to let the praise "complete".
#include "Variant.h"
#include <string>
#include <vector>

namespace PICGAME_NS {

struct AgentCall
{
    std::string what; // StopAll, Play, Speak, Move, Await
    std::string text; // the animation or the spoken text
    std::string file; // the recording of a Speak
};

std::vector<AgentCall> &AgentCalls();

} // namespace PICGAME_NS
