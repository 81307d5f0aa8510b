#pragma once
#include "PictureList.h"

#include <QImage>
#include <QSize>
#include <QString>

class EmojiRenderer;

// Writes one picture set as the files a game package compiles in, under a resource prefix of
// its own: GIF/1.gif .. GIF/N.gif (animated pictures), STRING/999 (N) and GLYPH (the button picture),
// listed in <prefix>.qrc, which is written last so that an interrupted run is never taken for done.
class PictureSetWriter
{
public:
    struct Options
    {
        QString outputDir;
        QString prefix;
        int pictureSize = 300;
        QSize glyphSize;
        QString glyphEmoji;
        int jobs = 1;
    };

    PictureSetWriter(const EmojiRenderer &renderer, const Options &options);

    bool write(const PictureList &list);
    QString errorString() const { return m_error; }

    // Frames of one size as an endlessly looping GIF with one palette; empty, with the reason in
    // `error`, when it cannot be encoded.
    static QByteArray encodeAnimation(const QVector<QImage> &frames, int delayMs, QString *error);
    // Writes <dir>/<name>; false, with the file and the reason in `error`, when it cannot.
    static bool saveFile(const QString &dir, const QString &name, const QByteArray &data, QString *error);

private:
    // One animated picture: flags wave, everything else hops.
    static QByteArray animate(const QImage &emoji, bool flag, int number, int size, QString *error);
    static bool isFlag(const QString &emoji);

    bool renderAll(const PictureList &list, QVector<QImage> &pictures);
    bool writeGifs(const PictureList &list, const QVector<QImage> &pictures);
    bool writeGlyph();
    bool writeFile(const QString &name, const QByteArray &data);
    QByteArray resourceList(int count) const;

    const EmojiRenderer &m_renderer;
    Options m_options;
    QString m_error;
};
