#pragma once
// A recording player on the machine's audio output. The agent asks for one only when there is
// an output and sound is on.
//
// The samples go to an audio sink of our own on a thread of its own: opening a stream on the
// sound server may wait for it, and the GUI thread must never wait for sound. Only recordings
// that pass WavInfo's check are played, from the samples the file really holds. (Qt's cached
// sound effect blocks the GUI thread for good when a cut recording is replaced by the next one.)
#include "VoicePlayer.h"

class QThread;
class VoiceSink;

class VoiceOutput : public VoicePlayer
{
public:
    VoiceOutput();
    ~VoiceOutput() override;

    void Play(const QString &wavFile) override;
    void Stop() override;

private:
    QThread *thread_ = nullptr;
    VoiceSink *sink_ = nullptr; // lives on thread_
};
