/*
 * Encodes the collected frames into one in-memory GIF through giflib. EGifOpen writes through
 * writeToArray into a QByteArray. encode then emits a screen descriptor with the one global colour
 * map and a looping application extension. For each frame it emits a graphics control extension
 * and an image. The first frame covers the whole canvas. Each later frame covers only changedRect
 * against its predecessor, with runs of unchanged pixels set to the transparent index. That index
 * is the palette size, one past the real colours. addFrame must be called for every frame before
 * encode, and identical neighbours are merged there.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// giflib output callback: appends each block to the QByteArray given as user data to EGifOpen and
// reports every byte as written.
int writeToArray(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Lets early returns in encode close the giflib handle without collecting a close error.
struct GifCloser
{
    void operator()(GifFileType *gif) const { EGifCloseFile(gif, nullptr); }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

struct MapDeleter
{
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

// A NETSCAPE2.0 application extension whose sub-block holds loop count 0, which players take as
// looping forever.
bool putLoopExtension(GifFileType *gif)
{
    static const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType endless[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof name, name) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof endless, endless) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

} // namespace

// Keeping at most 255 colours leaves index palette.size() free for the transparent "unchanged"
// entry.
GifWriter::GifWriter(int width, int height, const QVector<QRgb> &palette)
    : m_width(width), m_height(height), m_palette(palette.mid(0, 255))
{
}

void GifWriter::addFrame(std::vector<uint8_t> indices, int delayMs)
{
    // Equal neighbours merge, so two identical 100 ms frames become one 200 ms frame; consecutive
    // stored frames therefore always differ somewhere.
    if (!m_frames.empty() && m_frames.back().indices == indices) {
        m_frames.back().delayMs += delayMs;
        return;
    }
    m_frames.push_back({std::move(indices), delayMs});
}

QByteArray GifWriter::encode(QString *error) const
{
    QByteArray data;
    int code = 0;
    GifPtr gif(EGifOpen(&data, writeToArray, &code));
    if (!gif) {
        *error = QString::fromUtf8(GifErrorString(code));
        return {};
    }
    // The transparent index: with 48 colours it is 48.
    const int unchanged = m_palette.size();
    // A GIF colour map must have a power-of-two size and room for unchanged + 1 entries: 48
    // colours give 64, 255 give 256, and none give 2.
    int mapSize = 2;
    while (mapSize < unchanged + 1)
        mapSize *= 2;
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(mapSize, nullptr));
    for (int i = 0; i < mapSize; ++i) {
        // Padding entries, the transparent one included, are white.
        const QRgb c = i < unchanged ? m_palette[i] : qRgb(255, 255, 255);
        map->Colors[i] = {GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }

    // Extensions need the GIF89 format.
    EGifSetGifVersion(gif.get(), true);
    bool ok = EGifPutScreenDesc(gif.get(), m_width, m_height, 8, 0, map.get()) == GIF_OK &&
              putLoopExtension(gif.get());
    std::vector<uint8_t> line;
    for (size_t n = 0; ok && n < m_frames.size(); ++n) {
        const Frame &frame = m_frames[n];
        // Because equal neighbours were merged in addFrame, changedRect always finds at least one
        // differing pixel here.
        const Rect rect = n == 0 ? Rect{0, 0, m_width, m_height} : changedRect(m_frames[n - 1], frame);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        // GIF delays are in hundredths of a second: 90 ms gives 9, and 95 ms rounds to 10.
        control.DelayTime = int(std::lround(frame.delayMs / 10.0));
        // The first frame has nothing beneath it. Later frames let DISPOSE_DO_NOT keep the
        // previous picture visible through their transparent pixels.
        control.TransparentColor = n == 0 ? NO_TRANSPARENT_COLOR : unchanged;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
             EGifPutImageDesc(gif.get(), rect.left, rect.top, rect.width, rect.height, false, nullptr) ==
                 GIF_OK;
        line.resize(rect.width);
        for (int y = rect.top; ok && y < rect.top + rect.height; ++y) {
            // Offsets index the full-size frame, not the rectangle.
            const size_t row = size_t(y) * m_width;
            const uint8_t *now = frame.indices.data() + row + rect.left;
            std::copy(now, now + rect.width, line.begin());
            if (n > 0)
                markUnchanged(m_frames[n - 1].indices.data() + row + rect.left, now, line, unchanged);
            ok = EGifPutLine(gif.get(), line.data(), rect.width) == GIF_OK;
        }
    }
    if (!ok) {
        *error = QString::fromUtf8(GifErrorString(gif->Error));
        return {};
    }
    // Releasing first hands the handle to EGifCloseFile, so GifCloser does not close it a second
    // time.
    if (EGifCloseFile(gif.release(), &code) != GIF_OK) {
        *error = QString::fromUtf8(GifErrorString(code));
        return {};
    }
    return data;
}

// Only runs of a few unchanged pixels become transparent: a single transparent pixel amid changed
// ones breaks the runs that the compression feeds on.
void GifWriter::markUnchanged(const uint8_t *before, const uint8_t *now, std::vector<uint8_t> &line,
                              int unchanged)
{
    // Runs touching either end of the line are made transparent at any length. For example, pixels
    // 0..2 equal and pixel 3 changed gives a run of 3 at x == 0, which still becomes transparent.
    constexpr int ShortestRun = 4;
    const int width = int(line.size());
    for (int x = 0; x < width;) {
        int end = x;
        while (end < width && before[end] == now[end])
            ++end;
        if (end - x >= ShortestRun || x == 0 || end == width)
            std::fill(line.begin() + x, line.begin() + end, uint8_t(unchanged));
        // When the pixel at x differs, end == x and the step of one keeps the loop moving.
        x = std::max(end, x + 1);
    }
}

GifWriter::Rect GifWriter::changedRect(const Frame &previous, const Frame &frame) const
{
    // Start with an inverted box so that the first differing pixel sets all four bounds.
    int left = m_width, right = -1, top = m_height, bottom = -1;
    for (int y = 0; y < m_height; ++y) {
        const size_t row = size_t(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            if (previous.indices[row + x] != frame.indices[row + x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Bounds are inclusive: changes at columns 5 and 9 give width 5.
    return {left, top, right - left + 1, bottom - top + 1};
}
