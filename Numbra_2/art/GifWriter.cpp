/*
 * Encodes an animation with giflib. One palette is built from all frames and becomes the global
 * colour map of the screen descriptor. A looping application extension follows, and then each
 * frame gets a graphics-control block with its delay and its pixels mapped to that palette. Every
 * frame is written at the first frame's size. The result is true only if every write and the final
 * close succeed.
 */
#include "GifWriter.h"

#include <QFile>

#include <cstring>
#include <gif_lib.h>

namespace {

// Up to 256 colours for all frames: Qt quantises the frames stacked into one picture.
QVector<QRgb> sharedPalette(const std::vector<QImage> &frames)
{
    const QSize size = frames.front().size();
    // Stacking the frames into one tall picture lets a single quantisation see every frame's
    // colours; eight 94 x 118 frames make a 94 x 944 strip.
    QImage strip(size.width(), size.height() * int(frames.size()), QImage::Format_RGB32);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage frame = frames[i].convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            memcpy(strip.scanLine(int(i) * size.height() + y), frame.constScanLine(y), size.width() * 4);
    }
    QVector<QRgb> palette = strip.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).colorTable();
    while (palette.size() < 256) // giflib wants a power of two
        palette.append(qRgb(0, 0, 0));
    return palette;
}

bool putLoopExtension(GifFileType *gif)
{
    // Only 11 bytes of the identifier are written, leaving out the literal's terminator. In the
    // sub-block, the leading 1 marks the loop entry and the loop count of 0 means the animation
    // repeats forever.
    static const unsigned char application[] = "NETSCAPE2.0";
    static const unsigned char loopForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loopForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType *gif, const QImage &frame, const QVector<QRgb> &palette, int delay)
{
    GraphicsControlBlock control{};
    // Each frame is cleared before the next is shown. The delay is in hundredths of a second, so
    // 12 gives 0.12 s.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK)
        return false;
    // No local colour map is given, so every frame uses the global palette.
    if (EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) != GIF_OK)
        return false;
    // Converting to RGB32 first lets the second conversion map any source format onto the shared
    // palette.
    QImage indexed = frame.convertToFormat(QImage::Format_RGB32)
                         .convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
    for (int y = 0; y < indexed.height(); ++y)
        if (EGifPutLine(gif, indexed.scanLine(y), indexed.width()) != GIF_OK)
            return false;
    return true;
}

} // namespace

bool WriteLoopingGif(const QString &fileName, const std::vector<QImage> &frames, int delayCentiseconds)
{
    if (frames.empty())
        return false;
    const QVector<QRgb> palette = sharedPalette(frames);
    std::vector<GifColorType> colours;
    for (QRgb c : palette)
        colours.push_back(GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))});
    ColorMapObject *map = GifMakeMapObject(256, colours.data());

    int error = 0;
    GifFileType *gif = EGifOpenFileName(QFile::encodeName(fileName).constData(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    // Extensions need the GIF89 version of the format.
    EGifSetGifVersion(gif, true);
    const QSize size = frames.front().size();
    bool ok =
        EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, map) == GIF_OK && putLoopExtension(gif);
    for (std::size_t i = 0; ok && i < frames.size(); ++i)
        ok = putFrame(gif, frames[i], palette, delayCentiseconds);
    GifFreeMapObject(map);
    // The file is closed even after a failed write, so the handle is always released.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}
