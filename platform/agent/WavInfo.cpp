#include "WavInfo.h"

#include <QFile>
#include <QtEndian>

namespace {
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
constexpr int HeaderBytes = 4096; // room for the chunks some writers put before the data
} // namespace

WavInfo WavInfo::Read(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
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
    quint32 byteRate = 0;
    int format = 0;
    while (pos + 8 <= header.size()) {
        const QByteArray id = header.mid(pos, 4);
        const quint32 size = u32(d + pos + 4);
        const qint64 body = pos + 8;
        if (id == "fmt " && body + 16 <= header.size()) {
            format = u16(d + body);
            info.channels = u16(d + body + 2);
            info.sampleRate = static_cast<int>(u32(d + body + 4));
            byteRate = u32(d + body + 8);
            info.bitsPerSample = u16(d + body + 14);
        } else if (id == "data") {
            // Streamed writers leave the size open: the data then runs to the end of the file.
            const qint64 available = fileSize - body;
            const qint64 bytes = (size == 0 || size > available) ? available : size;
            if (format != 1 || byteRate == 0 || info.channels == 0 || bytes < 0)
                return info;
            info.durationMs = static_cast<int>(bytes * 1000 / byteRate);
            info.valid = true;
            return info;
        }
        pos = body + size + (size & 1);
    }
    return info;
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
