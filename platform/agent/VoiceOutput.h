#pragma once
// A recording player on the machine's audio output. The agent asks for one only when there is
// an output and sound is on.
#include "VoicePlayer.h"
#include <memory>

class QSoundEffect;

class VoiceOutput : public VoicePlayer
{
public:
    VoiceOutput();
    ~VoiceOutput() override;

    void Play(const QString &wavFile) override;
    void Stop() override;

private:
    std::unique_ptr<QSoundEffect> effect_;
};
