#pragma once
// What the character needs to know of a recording before it plays it: how long it lasts. The
// request is timed from the header, never from playback, which may never report its end.
#include <QByteArray>
#include <QString>

struct WavInfo
{
    bool valid = false; // a PCM WAV file that can be played
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int durationMs = 0;

    static WavInfo Read(const QString &fileName);
    static WavInfo Parse(const QByteArray &header, qint64 fileSize);
};

// A 16-bit mono PCM WAV file of the given samples.
QByteArray MakeWav(const QByteArray &samples16, int sampleRate);
