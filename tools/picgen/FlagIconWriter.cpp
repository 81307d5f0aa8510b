/*
 * Writes one waving-flag GIF for each picture list entry, named after the entry's word, and then a
 * Qt resource file that lists them under the prefix. Each emoji is rendered, animated into
 * FlagIconAnimation frames and encoded. The first failure stops the run with its reason in
 * m_error, and the resource file is written only after every picture has been saved.
 */
#include "FlagIconWriter.h"

#include "EmojiRenderer.h"
#include "FlagIconAnimation.h"
#include "PictureSetWriter.h"

#include <QDir>

namespace {

constexpr int DelayMs = 100;

} // namespace

FlagIconWriter::FlagIconWriter(const EmojiRenderer &renderer, const QString &outputDir, const QString &prefix,
                               QSize size)
    : m_renderer(renderer), m_outputDir(outputDir), m_prefix(prefix), m_size(size)
{
}

bool FlagIconWriter::write(const PictureList &list)
{
    if (!QDir().mkpath(m_outputDir)) {
        m_error = QStringLiteral("cannot create %1").arg(m_outputDir);
        return false;
    }
    QByteArray qrc =
        "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/" + m_prefix.toUtf8() + "\">\n";
    for (const PictureEntry &entry : list.entries()) {
        QString error;
        const QImage flag = m_renderer.render(entry.emoji, &error);
        QVector<QImage> frames;
        const FlagIconAnimation animation(flag, m_size);
        // A failed render leaves no frames and an empty GIF, so the reason from render is what
        // gets reported below.
        for (int i = 0; !flag.isNull() && i < FlagIconAnimation::frameCount(); ++i)
            frames.append(animation.frame(i));
        const QByteArray gif =
            flag.isNull() ? QByteArray() : PictureSetWriter::encodeAnimation(frames, DelayMs, &error);
        const QString name = entry.word + QStringLiteral(".gif");
        if (gif.isEmpty()) {
            m_error = QStringLiteral("%1: %2").arg(name, error);
            return false;
        }
        if (!save(name, gif))
            return false;
        qrc += "  <file>" + name.toUtf8() + "</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    return save(m_prefix + QStringLiteral(".qrc"), qrc);
}

bool FlagIconWriter::save(const QString &name, const QByteArray &data)
{
    return PictureSetWriter::saveFile(m_outputDir, name, data, &m_error);
}
