// Writes small picture sets for the game's tests: two-frame GIFs in a few sizes, N in
// STRING/999 and a button picture, each set listed in its own .qrc (compiled with rcc --binary
// and mapped under the package's prefix by the tests).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdio>
#include <gif_lib.h>
#include <vector>

namespace {

// Writes a two-frame GIF of the given size with a four-colour global map. It returns false if the
// file cannot be created or any giflib step fails. shade sets the first component of colour 2 so
// that the pictures differ: main passes 40 × n, from 40 for picture 1 to 200 for picture 5.
bool writeGif(const QString &fileName, QSize size, int shade)
{
    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error);
    if (!gif)
        return false;
    GifColorType colors[4] = {{255, 255, 255}, {0, 0, 0}, {GifByteType(shade), 60, 200}, {200, 40, 40}};
    ColorMapObject *map = GifMakeMapObject(4, colors);
    // Colour resolution 2 bits goes with the four-entry map, and the background is index 0. Each
    // later step runs only while ok stays true, so the first failure skips the rest.
    bool ok = EGifPutScreenDesc(gif, size.width(), size.height(), 2, 0, map) == GIF_OK;
    for (int frame = 0; ok && frame < 2; ++frame) {
        GraphicsControlBlock control{};
        // GIF delays are in hundredths of a second, so each frame shows for 0.1 s, and no colour
        // is transparent.
        control.DelayTime = 10;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        // The control block is packed into its extension body, which is written before each
        // frame's image descriptor.
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, size.width(), size.height(), false, nullptr) == GIF_OK;
        std::vector<GifPixelType> line(size.width());
        for (int y = 0; ok && y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                line[x] = GifPixelType(((x / 10 + y / 10 + frame) % 2) ? 2 : 3);
            ok = EGifPutLine(gif, line.data(), size.width()) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    // The file is closed even after a failure. The result is true only if the close and every
    // earlier step succeeded.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool writeText(const QString &fileName, const QByteArray &text)
{
    QFile file(fileName);
    // True only if the file opened and every byte of text was written.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// One resource set: its .qrc base name, the text of its count file, and the GIF numbers it lists.
struct Set
{
    const char *name;
    const char *count; // nullptr: no STRING/999
    std::vector<int> pictures;
};

} // namespace

int main(int argc, char *argv[])
{
    // Exit code 2 for a wrong call, 1 for any failed write, 0 once every file is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("pictures")))
        return 1;
    const QString pictures = out.filePath(QStringLiteral("pictures"));

    // Sizes differ so that the picture's placement shows; picture 4 fills the picture area.
    const QSize sizes[] = {{120, 90}, {200, 150}, {300, 300}, {433, 423}, {60, 40}};
    // GIF n gets sizes[n - 1], so 1.gif is 120×90 and 5.gif is 60×40.
    for (int n = 1; n <= 5; ++n) {
        if (!writeGif(QStringLiteral("%1/%2.gif").arg(pictures).arg(n), sizes[n - 1], 40 * n))
            return 1;
    }
    QImage glyph(36, 37, QImage::Format_ARGB32);
    glyph.fill(Qt::blue);
    if (!glyph.save(pictures + QStringLiteral("/GLYPH.png")))
        return 1;

    // "gap" claims 2 pictures but lists only GIF 1. "empty" lists none with a count of 0.
    // "nostring" has no count file at all.
    const Set sets[] = {
        {"five", "5", {1, 2, 3, 4, 5}}, {"one", "1", {1}}, {"empty", "0", {}},
        {"nostring", nullptr, {1}},     {"gap", "2", {1}},
    };
    for (const Set &set : sets) {
        QByteArray qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
        for (int n : set.pictures)
            qrc += "  <file alias=\"GIF/" + QByteArray::number(n) + ".gif\">pictures/" +
                   QByteArray::number(n) + ".gif</file>\n";
        if (set.count) {
            // Each set's count file has its own name on disk but is aliased as STRING/999, so
            // every .qrc exposes it under the same path.
            const QString countFile = QStringLiteral("pictures/%1.999").arg(QLatin1String(set.name));
            if (!writeText(out.filePath(countFile), set.count))
                return 1;
            qrc += "  <file alias=\"STRING/999\">" + countFile.toUtf8() + "</file>\n";
        }
        // Every set lists the same GLYPH picture.
        qrc += "  <file alias=\"GLYPH\">pictures/GLYPH.png</file>\n</qresource>\n</RCC>\n";
        if (!writeText(out.filePath(QLatin1String(set.name) + QStringLiteral(".qrc")), qrc))
            return 1;
    }
    return 0;
}
