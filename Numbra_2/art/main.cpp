// Draws the pictures of the arithmetic game: the digit files of the program folder and the
// pictures compiled into the game package.
//   numbra_art <digit folder> <resource folder>
#include "FigureArt.h"
#include "GifWriter.h"
#include "SignArt.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool save(const QImage &image, const QString &fileName)
{
    // JPEG has no alpha, so pictures are flattened to RGB32 and saved at quality 92. Other formats
    // keep the image as it is, so the PNG glyph keeps its transparent corners.
    const bool jpeg = fileName.endsWith(QLatin1String(".jpg"));
    const QImage out = jpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (out.save(fileName, nullptr, jpeg ? 92 : -1))
        return true;
    std::fprintf(stderr, "numbra_art: cannot write %s\n", qPrintable(fileName));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object is created first because laying out text as painter paths needs the
    // font system.
    QGuiApplication app(argc, argv);
    // The program exits with 2 on wrong usage and with 1 when a folder or file cannot be written.
    if (argc != 3) {
        std::fprintf(stderr, "usage: numbra_art <digit folder> <resource folder>\n");
        return 2;
    }
    const QDir digits(QString::fromLocal8Bit(argv[1]));
    const QDir art(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(digits.path()) || !QDir().mkpath(art.path()))
        return 1;

    // Results are combined with &=, so every picture is still attempted after a failure.
    bool ok = true;
    for (int d = 0; d <= 9; ++d)
        ok &= save(DigitPicture(d), digits.filePath(QStringLiteral("%1.jpg").arg(d)));
    ok &= save(SignPicture(Sign::Plus), art.filePath(QStringLiteral("plus.jpg")));
    ok &= save(SignPicture(Sign::Minus), art.filePath(QStringLiteral("minus.jpg")));
    ok &= save(SignPicture(Sign::Multi), art.filePath(QStringLiteral("multi.jpg")));
    ok &= save(SignPicture(Sign::Divide), art.filePath(QStringLiteral("divide.jpg")));
    ok &= save(SignPicture(Sign::Equal), art.filePath(QStringLiteral("equal.jpg")));
    ok &= save(QuestionPicture(), art.filePath(QStringLiteral("question.jpg")));
    ok &= save(GlyphPicture(), art.filePath(QStringLiteral("glyph.png")));
    // The cheering loop runs at 12 hundredths of a second per frame, faster than the sad loop at
    // 15.
    ok &= WriteLoopingGif(art.filePath(QStringLiteral("correct.gif")), CheeringFrames(), 12);
    ok &= WriteLoopingGif(art.filePath(QStringLiteral("false.gif")), SadFrames(), 15);
    return ok ? 0 : 1;
}
