#pragma once
// What the character needs to know of a recording before it plays it, and the check that it can
// be trusted: RIFF/WAVE, plain PCM that an output can take, a byte rate that agrees with the
// sample rate and block size, and data that the file really holds. The request is timed from
// the data present, never from playback, which may never report its end. A recording that fails
// the check counts as missing.
#include <QByteArray>
#include <QString>

struct WavInfo
{
    bool valid = false; // a PCM WAV file that can be played
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int durationMs = 0;
    qint64 dataOffset = 0; // where the samples start in the file
    qint64 dataBytes = 0;  // whole sample frames present in the file

    // Regular files only: a FIFO or device would block the reader.
    static WavInfo Read(const QString &fileName);
    static WavInfo Parse(const QByteArray &header, qint64 fileSize);
    // The checked samples of a recording; empty when it cannot be trusted.
    static QByteArray ReadSamples(const QString &fileName, WavInfo *info = nullptr);
};

// A 16-bit mono PCM WAV file of the given samples.
QByteArray MakeWav(const QByteArray &samples16, int sampleRate);
