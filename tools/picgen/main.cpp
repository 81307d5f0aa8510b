// picgen: makes a picture set of the picture-guessing games from a list file and an emoji font.
// Run at build time; needs no display (the build runs it on Qt's offscreen platform).
#include "EmojiRenderer.h"
#include "FlagIconWriter.h"
#include "PictureList.h"
#include "PictureSetWriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>

namespace {

// Returns 1 so that callers can return the process exit code directly.
int failWith(const QString &message)
{
    std::fprintf(stderr, "picgen: %s\n", qPrintable(message));
    return 1;
}

// "40x27" gives 40×27. Text without exactly one 'x' gives an invalid size, and non-numbers give 0;
// both count as empty to the callers' checks.
QSize parseSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes an animated picture set for a picture game."));
    parser.addHelpOption();
    const QCommandLineOption font(QStringLiteral("font"), QStringLiteral("Colour emoji font file."),
                                  QStringLiteral("file"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List file number;emoji;word."),
                                  QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Output folder."),
                                 QStringLiteral("folder"));
    const QCommandLineOption prefix(QStringLiteral("prefix"), QStringLiteral("Resource prefix."),
                                    QStringLiteral("name"));
    const QCommandLineOption glyph(QStringLiteral("glyph"), QStringLiteral("Button picture size WxH."),
                                   QStringLiteral("size"));
    const QCommandLineOption glyphEmoji(QStringLiteral("glyph-emoji"),
                                        QStringLiteral("Emoji of the button picture."),
                                        QStringLiteral("emoji"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Picture size in pixels."),
                                  QStringLiteral("pixels"), QStringLiteral("300"));
    const QCommandLineOption icons(QStringLiteral("icons"),
                                   QStringLiteral("Small waving flags of size WxH instead of a picture set."),
                                   QStringLiteral("size"));
    parser.addOptions({font, list, out, prefix, glyph, glyphEmoji, size, icons});
    // process() also handles --help and unknown options itself.
    parser.process(app);

    // The options common to both modes are checked before the font or the list is loaded.
    for (const auto &required : {font, list, out, prefix}) {
        if (!parser.isSet(required))
            return failWith(QStringLiteral("--%1 is required").arg(required.names().constFirst()));
    }
    const EmojiRenderer renderer(parser.value(font));
    if (!renderer.isValid())
        return failWith(QStringLiteral("cannot load the font %1").arg(parser.value(font)));
    PictureList pictures;
    if (!pictures.load(parser.value(list)))
        return failWith(pictures.errorString());

    // --icons selects the flag-icon mode, which needs neither --glyph nor --glyph-emoji.
    if (parser.isSet(icons)) {
        const QSize iconSize = parseSize(parser.value(icons));
        if (iconSize.isEmpty())
            return failWith(QStringLiteral("bad --icons"));
        FlagIconWriter writer(renderer, parser.value(out), parser.value(prefix), iconSize);
        return writer.write(pictures) ? 0 : failWith(writer.errorString());
    }
    for (const auto &required : {glyph, glyphEmoji}) {
        if (!parser.isSet(required))
            return failWith(QStringLiteral("--%1 is required").arg(required.names().constFirst()));
    }

    PictureSetWriter::Options options;
    options.outputDir = parser.value(out);
    options.prefix = parser.value(prefix);
    // toInt gives 0 for non-numbers, which the check below rejects.
    options.pictureSize = parser.value(size).toInt();
    options.glyphSize = parseSize(parser.value(glyph));
    options.glyphEmoji = parser.value(glyphEmoji);
    // One encoding job per hardware thread.
    options.jobs = QThread::idealThreadCount();
    if (options.glyphSize.isEmpty() || options.pictureSize < 64)
        return failWith(QStringLiteral("bad --glyph or --size"));

    PictureSetWriter writer(renderer, options);
    if (!writer.write(pictures))
        return failWith(writer.errorString());
    return 0;
}
