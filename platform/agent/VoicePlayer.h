#pragma once
// Plays one recording at a time for a character; a new one cuts the previous one short.
#include <QString>

class VoicePlayer
{
public:
    virtual ~VoicePlayer() = default;
    virtual void Play(const QString &wavFile) = 0;
    virtual void Stop() = 0;
};
