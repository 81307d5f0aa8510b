#pragma once
#include "PictureList.h"

#include <QSize>
#include <QString>

class EmojiRenderer;

// Writes small waving flags, one animated GIF per list entry named after the entry's word
// ("<word>.gif"), and <prefix>.qrc listing them under the resource prefix, written last.
class FlagIconWriter
{
public:
    FlagIconWriter(const EmojiRenderer &renderer, const QString &outputDir, const QString &prefix,
                   QSize size);

    bool write(const PictureList &list);
    QString errorString() const { return m_error; }

private:
    bool save(const QString &name, const QByteArray &data);

    const EmojiRenderer &m_renderer;
    QString m_outputDir;
    QString m_prefix;
    QSize m_size;
    QString m_error;
};
