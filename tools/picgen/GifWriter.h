#pragma once
#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QVector>
#include <cstdint>
#include <vector>

// An endlessly looping animated GIF with one palette for all frames. After the first frame only
// the rectangle that changed is stored, its unchanged pixels transparent, which keeps the files
// small: the background and the still parts cost nothing.
class GifWriter
{
public:
    // At most 255 colours: one more entry is kept for "unchanged".
    GifWriter(int width, int height, const QVector<QRgb> &palette);

    // `indices`: one palette index per pixel, row by row. A frame equal to the one before only
    // lengthens that one.
    void addFrame(std::vector<uint8_t> indices, int delayMs);
    int frameCount() const { return int(m_frames.size()); }

    QByteArray encode(QString *error) const;

private:
    struct Frame
    {
        std::vector<uint8_t> indices;
        int delayMs;
    };
    struct Rect
    {
        int left, top, width, height;
    };

    Rect changedRect(const Frame &previous, const Frame &frame) const;
    static void markUnchanged(const uint8_t *before, const uint8_t *now, std::vector<uint8_t> &line,
                              int unchanged);

    int m_width;
    int m_height;
    QVector<QRgb> m_palette;
    std::vector<Frame> m_frames;
};
