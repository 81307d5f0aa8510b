#include "FlagIconAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;
constexpr int FrameCount = 8;
constexpr float WavesOnCloth = 1.0f;
// In pixels of the picture: the room left above and below for the cloth to move in.
constexpr float Amplitude = 1.2f;
constexpr float Margin = 1.5f;
// How much the slope of the wave lightens and darkens the cloth.
constexpr float Shading = 0.22f;
// A dialog's face colour, on which the picture stands.
const QRgb Background = qRgb(239, 239, 239);

uint8_t shade(float value, float light)
{
    const float shaded = light >= 0 ? value + (255 - value) * light : value * (1 + light);
    return uint8_t(std::clamp(shaded + 0.5f, 0.0f, 255.0f));
}

} // namespace

FlagIconAnimation::FlagIconAnimation(const QImage &flag, QSize size) : m_flag(flag), m_size(size) {}

int FlagIconAnimation::frameCount()
{
    return FrameCount;
}

QImage FlagIconAnimation::frame(int index) const
{
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(Background);
    const float t = float(index) / FrameCount;
    const float clothHeight = m_size.height() - 2 * Margin;
    const float scaleX = m_flag.width() / float(m_size.width());
    const float scaleY = m_flag.height() / clothHeight;

    for (int x = 0; x < m_size.width(); ++x) {
        const float r = (x + 0.5f) / m_size.width();
        const float phase = 2 * Pi * (WavesOnCloth * r - t);
        // Held at the hoist, the cloth swings more towards its free end.
        const float reach = 0.35f + 0.65f * r;
        const float lift = Amplitude * reach * std::sin(phase);
        const float light = -Shading * reach * std::cos(phase);
        for (int y = 0; y < m_size.height(); ++y) {
            const float sy = (y + 0.5f - Margin - lift) * scaleY;
            const Sampler::Pixel p = m_flag.at((x + 0.5f) * scaleX, sy);
            if (p.a <= 0)
                continue;
            const QRgb over = Sampler::over(p, Background);
            image.setPixel(
                x, y, qRgb(shade(qRed(over), light), shade(qGreen(over), light), shade(qBlue(over), light)));
        }
    }
    return image;
}
