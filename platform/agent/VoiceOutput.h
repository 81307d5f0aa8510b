#pragma once
// Plays one sound at a time for a character, and nothing at all when sound is off or the
// machine has no audio output.
#include <QObject>
#include <QString>
#include <memory>

class QSoundEffect;

class VoiceOutput
{
public:
    VoiceOutput();
    ~VoiceOutput();

    void Play(const QString &wavFile);
    void Stop();

private:
    std::unique_ptr<QSoundEffect> effect_;
};
