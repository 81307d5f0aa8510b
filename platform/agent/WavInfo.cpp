#include "WavInfo.h"

#include "RegularFile.h"

#include <QFile>
#include <QtEndian>

#include <climits>

namespace {
quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
constexpr int HeaderBytes = 4096; // room for the chunks some writers put before the data
constexpr int PcmFormat = 1;
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 192000;
// A phrase lasts seconds; anything near this is not a recording of ours and would only fill
// memory (about six minutes of CD sound).
constexpr qint64 MaxDataBytes = 64 * 1024 * 1024;

struct Format
{
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    quint32 byteRate = 0;
    int blockAlign = 0;
    int bits = 0;

    // What an audio output takes as it is; a byte rate that disagrees would time the request
    // wrongly (a rate of 1 makes a phrase last hours).
    bool Playable() const
    {
        return format == PcmFormat && (channels == 1 || channels == 2) &&
               (bits == 8 || bits == 16 || bits == 32) && sampleRate >= MinSampleRate &&
               sampleRate <= MaxSampleRate && blockAlign == channels * bits / 8 &&
               byteRate == quint32(sampleRate) * quint32(blockAlign);
    }
};
} // namespace

WavInfo WavInfo::Read(const QString &fileName)
{
    QFile f;
    if (!OpenRegularFile(f, fileName))
        return {};
    return Parse(f.read(HeaderBytes), f.size());
}

WavInfo WavInfo::Parse(const QByteArray &header, qint64 fileSize)
{
    WavInfo info;
    const char *d = header.constData();
    if (header.size() < 12 || header.left(4) != "RIFF" || header.mid(8, 4) != "WAVE")
        return info;
    qint64 pos = 12;
    Format fmt;
    bool haveFormat = false;
    while (pos + 8 <= header.size()) {
        const QByteArray id = header.mid(pos, 4);
        const quint32 size = u32(d + pos + 4);
        const qint64 body = pos + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= header.size()) {
            fmt.format = u16(d + body);
            fmt.channels = u16(d + body + 2);
            fmt.sampleRate = static_cast<int>(qMin<quint32>(u32(d + body + 4), INT_MAX));
            fmt.byteRate = u32(d + body + 8);
            fmt.blockAlign = u16(d + body + 12);
            fmt.bits = u16(d + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || !fmt.Playable())
                return info;
            // Streamed writers leave the size open, and a cut file holds less than its header
            // says: only the samples that are there count, in whole frames.
            const qint64 available = fileSize - body;
            qint64 bytes = (size == 0 || size > available) ? available : size;
            bytes -= bytes % fmt.blockAlign;
            if (bytes <= 0 || bytes > MaxDataBytes)
                return info;
            info.channels = fmt.channels;
            info.sampleRate = fmt.sampleRate;
            info.bitsPerSample = fmt.bits;
            info.dataOffset = body;
            info.dataBytes = bytes;
            info.durationMs = static_cast<int>((bytes * 1000 + fmt.byteRate / 2) / fmt.byteRate);
            info.valid = true;
            return info;
        }
        pos = body + size + (size & 1);
    }
    return info;
}

QByteArray WavInfo::ReadSamples(const QString &fileName, WavInfo *infoOut)
{
    QFile f;
    WavInfo info;
    QByteArray samples;
    if (OpenRegularFile(f, fileName)) {
        info = Parse(f.read(HeaderBytes), f.size());
        if (info.valid && f.seek(info.dataOffset))
            samples = f.read(info.dataBytes);
        // The file changed under us: trust nothing of it.
        if (samples.size() != info.dataBytes) {
            samples.clear();
            info = {};
        }
    }
    if (infoOut)
        *infoOut = info;
    return samples;
}

QByteArray MakeWav(const QByteArray &samples16, int sampleRate)
{
    QByteArray wav;
    auto put32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto put16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    put32(36 + samples16.size());
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(sampleRate);
    put32(sampleRate * 2);
    put16(2);
    put16(16);
    wav.append("data");
    put32(samples16.size());
    wav.append(samples16);
    return wav;
}
