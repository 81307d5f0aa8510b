/*
 * Copies the image once into float premultiplied pixels. at() then weights a 4×4 window of them
 * around any fractional position with Catmull-Rom weights. Window pixels outside the picture are
 * skipped, which acts as transparent. over() lays such a premultiplied result onto an opaque
 * background colour.
 */
#include "Sampler.h"

#include <algorithm>
#include <cmath>

namespace {

// Weights for the taps at offsets -1, 0, 1 and 2 from t; they sum to 1 for every t. At t = 0 they
// are 0, 1, 0, 0, so the sample is exactly the pixel.
void catmullRom(float t, float w[4])
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    w[0] = 0.5f * (-t3 + 2 * t2 - t);
    w[1] = 0.5f * (3 * t3 - 5 * t2 + 2);
    w[2] = 0.5f * (-3 * t3 + 4 * t2 + t);
    w[3] = 0.5f * (t3 - t2);
}

} // namespace

Sampler::Sampler(const QImage &image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_width = source.width();
    m_height = source.height();
    m_pixels.reserve(size_t(m_width) * m_height);
    for (int y = 0; y < m_height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < m_width; ++x) {
            const QRgb p = line[x];
            m_pixels.push_back({float(qRed(p)), float(qGreen(p)), float(qBlue(p)), float(qAlpha(p))});
        }
    }
}

Sampler::Pixel Sampler::at(float x, float y) const
{
    // Pixel centres lie at i + 0.5: x = 3.5 gives fx = 3, ix = 3 and t = 0, which is pixel 3
    // itself.
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int ix = int(std::floor(fx));
    const int iy = int(std::floor(fy));
    // The window spans ix-1..ix+2; when it lies wholly outside, the result is fully transparent.
    if (ix + 2 < 0 || iy + 2 < 0 || ix - 1 >= m_width || iy - 1 >= m_height)
        return {};

    float wx[4], wy[4];
    catmullRom(fx - ix, wx);
    catmullRom(fy - iy, wy);
    Pixel sum;
    for (int j = 0; j < 4; ++j) {
        const int sy = iy - 1 + j;
        if (sy < 0 || sy >= m_height)
            continue;
        const Pixel *row = &m_pixels[size_t(sy) * m_width];
        for (int i = 0; i < 4; ++i) {
            const int sx = ix - 1 + i;
            if (sx < 0 || sx >= m_width)
                continue;
            const float w = wx[i] * wy[j];
            sum.r += w * row[sx].r;
            sum.g += w * row[sx].g;
            sum.b += w * row[sx].b;
            sum.a += w * row[sx].a;
        }
    }
    // The filter overshoots at hard edges; keep the result a valid premultiplied colour.
    sum.a = std::clamp(sum.a, 0.0f, 255.0f);
    sum.r = std::clamp(sum.r, 0.0f, sum.a);
    sum.g = std::clamp(sum.g, 0.0f, sum.a);
    sum.b = std::clamp(sum.b, 0.0f, sum.a);
    return sum;
}

QRgb Sampler::over(const Pixel &pixel, QRgb background)
{
    // Premultiplied "over": colour + (1 - alpha) × background. For example r = 64, a = 128 over
    // white gives 64 + 0.498 × 255 ≈ 191.
    const float keep = 1.0f - pixel.a / 255.0f;
    auto channel = [keep](float premultiplied, int under) {
        return int(std::lround(std::clamp(premultiplied + keep * under, 0.0f, 255.0f)));
    };
    return qRgb(channel(pixel.r, qRed(background)), channel(pixel.g, qGreen(background)),
                channel(pixel.b, qBlue(background)));
}
