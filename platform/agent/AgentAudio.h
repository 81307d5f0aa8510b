#pragma once
// The agent's sound side. It lives in a library of its own, beside this one, that pulls in the
// multimedia and speech libraries; it is loaded the first time sound is wanted, so programs that
// never speak start without it. Missing or broken, the agent is silent, as without a device.
#include <memory>

class SpeechEngine;
class VoicePlayer;

class AgentAudio
{
public:
    virtual ~AgentAudio() = default;

    virtual bool OutputAvailable() = 0;
    virtual std::unique_ptr<VoicePlayer> NewPlayer() = 0;
    // nullptr when built without a speech synthesiser.
    virtual std::unique_ptr<SpeechEngine> NewSpeechEngine() = 0;

    // Loads the library on the first call and keeps it for good; nullptr when it cannot.
    static AgentAudio *Instance();
};

// The one export of the sound library.
using AgentAudioFactory = AgentAudio *(*)();
#define TUVILA_AGENT_AUDIO_FACTORY "TuvilaAgentAudioCreate"
