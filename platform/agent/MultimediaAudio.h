#pragma once
// The sound side on Qt Multimedia and espeak-ng, handed to the agent by the library's factory.
#include "AgentAudio.h"

class MultimediaAudio : public AgentAudio
{
public:
    bool OutputAvailable() override;
    std::unique_ptr<VoicePlayer> NewPlayer() override;
    std::unique_ptr<SpeechEngine> NewSpeechEngine() override;
};
