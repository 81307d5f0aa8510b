#pragma once
#include <QImage>
#include <QRgb>
#include <vector>

// Reads a small premultiplied picture at fractional positions with a Catmull-Rom filter, so that a
// 136-pixel emoji enlarged about twice stays both smooth and sharp. Everything outside the
// picture is transparent, which gives the enlarged outline its soft edge.
class Sampler
{
public:
    struct Pixel
    {
        float r = 0, g = 0, b = 0, a = 0; // premultiplied, 0..255
    };

    explicit Sampler(const QImage &image);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // x, y in source pixels; pixel (i, j) covers [i, i+1) x [j, j+1).
    Pixel at(float x, float y) const;

    // The pixel laid over `background`.
    static QRgb over(const Pixel &pixel, QRgb background);

private:
    int m_width;
    int m_height;
    std::vector<Pixel> m_pixels;
};
