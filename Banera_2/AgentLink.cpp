/*
 * Forwards each agent request to the shared AgentCharacter and skips it when none is set, so the
 * game plays on silently without a character.
 */
#include "AgentLink.h"

#include "PackageGlobals.h"
#include "TAgentCharacter.h"

namespace PICGAME_NS {

void AgentStopAll()
{
    if (AgentCharacter)
        AgentCharacter->StopAll();
}

void AgentPlay(const std::string &animation)
{
    if (AgentCharacter)
        AgentCharacter->Play(animation);
}

void AgentSpeak(const std::string &text, const std::string &recording)
{
    if (AgentCharacter)
        AgentCharacter->Speak(text, recording);
}

void AgentMoveBeside(QWidget *control)
{
    if (AgentCharacter)
        AgentCharacter->MoveToSideAndGesture(control, asRight);
}

void AgentAwaitLatestRequest()
{
    // AwaitedRequestIdPtr is set together with AgentBusyPtr in _OpenPackForm, so this one null
    // check covers both pointers.
    if (!AgentBusyPtr)
        return;
    // Lowering the flag here keeps a praise wait from polling for a request that will never
    // complete.
    if (!AgentCharacter || !AgentCharacter->Loaded()) {
        *AgentBusyPtr = false;
        return;
    }
    *AwaitedRequestIdPtr = AgentCharacter->CurrentRequestId();
    *AgentBusyPtr = true;
}

} // namespace PICGAME_NS
