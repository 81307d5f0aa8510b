/*
 * Each agent request is appended to one function-local list, in call order, instead of being
 * performed. AgentAwaitLatestRequest also stores a new id through AwaitedRequestIdPtr and sets the
 * flag behind AgentBusyPtr. The ids count up from 1 over the whole process and are never reset
 * between tests.
 */
#include "RecordingAgentLink.h"

#include "AgentLink.h"
#include "PackageGlobals.h"

namespace PICGAME_NS {

std::vector<AgentCall> &AgentCalls()
{
    static std::vector<AgentCall> calls;
    return calls;
}

void AgentStopAll()
{
    AgentCalls().push_back({"StopAll", {}, {}});
}

void AgentPlay(const std::string &animation)
{
    AgentCalls().push_back({"Play", animation, {}});
}

void AgentSpeak(const std::string &text, const std::string &recording)
{
    AgentCalls().push_back({"Speak", text, recording});
}

void AgentMoveBeside(QWidget *)
{
    AgentCalls().push_back({"Move", {}, {}});
}

void AgentAwaitLatestRequest()
{
    static int requestId = 0;
    AgentCalls().push_back({"Await", {}, {}});
    *AwaitedRequestIdPtr = ++requestId;
    *AgentBusyPtr = true;
}

} // namespace PICGAME_NS
