/*
 * Draws the frames of a flag waving on a pole from a single flag picture. The constructor fixes
 * the scale and position of the cloth. Each frame shifts every column of the cloth up or down
 * along a sine wave that grows away from the pole, samples the flag with that shift onto white,
 * and then paints the pole and its ball.
 */
#include "FlagAnimation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;

// Layout as parts of the picture size.
constexpr float PoleLeft = 0.065f;
constexpr float PoleWidth = 0.03f;
constexpr float PoleTop = 0.1f;
constexpr float ClothTop = 0.15f;
constexpr float ClothMaxWidth = 0.86f;
constexpr float ClothMaxHeight = 0.64f;
constexpr float Amplitude = 0.032f;
constexpr int FrameCount = 10;
// A little more than one wave on the cloth at a time, one full wave passing per pass.
constexpr float WavesOnCloth = 1.2f;

} // namespace

FlagAnimation::FlagAnimation(const QImage &flag, int size) : m_flag(flag), m_size(size)
{
    // Fits the flag into 0.86 by 0.64 of the picture. A 200×100 flag in a 100-pixel picture gets
    // scale 0.43, a cloth of 86×43 and a top of 15 + (64 − 43)/2 = 25.5.
    m_scale = std::min(ClothMaxWidth * size / m_flag.width(), ClothMaxHeight * size / m_flag.height());
    m_left = (PoleLeft + PoleWidth * 0.5f) * size;
    m_top = ClothTop * size + (ClothMaxHeight * size - m_flag.height() * m_scale) * 0.5f;
    m_amplitude = Amplitude * size;
}

int FlagAnimation::frameCount()
{
    return FrameCount;
}

QImage FlagAnimation::frame(int index) const
{
    QImage image(m_size, m_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // t runs from 0 to 0.9. An index of 10 would give the same phase as index 0, so the ten frames
    // loop without a jump.
    const float t = float(index) / FrameCount;
    const float clothWidth = m_flag.width() * m_scale;

    for (int x = 0; x < m_size; ++x) {
        const float r = (x + 0.5f - m_left) / clothWidth;
        if (r < -0.02f || r > 1.02f)
            continue;
        // The cloth is held at the pole and swings more towards its free end.
        const float reach = std::pow(std::clamp(r, 0.0f, 1.0f), 0.8f);
        const float lift = m_amplitude * reach * std::sin(2 * Pi * (WavesOnCloth * r - t));
        const float sx = (x + 0.5f - m_left) / m_scale;
        // An RGB32 row holds exactly 4·m_size bytes, so the whole image can be indexed as y·m_size
        // + x.
        auto *line = reinterpret_cast<QRgb *>(image.bits());
        for (int y = 0; y < m_size; ++y) {
            const float sy = (y + 0.5f - m_top - lift) / m_scale;
            const Sampler::Pixel p = m_flag.at(sx, sy);
            if (p.a > 0)
                line[y * m_size + x] = Sampler::over(p, qRgb(255, 255, 255));
        }
    }
    // The pole is drawn after the cloth, so it covers the edge where the cloth is fastened.
    drawPole(image);
    return image;
}

void FlagAnimation::drawPole(QImage &frame) const
{
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    const QRectF pole(PoleLeft * m_size, PoleTop * m_size, PoleWidth * m_size, (0.97f - PoleTop) * m_size);
    QLinearGradient metal(pole.topLeft(), pole.topRight());
    metal.setColorAt(0, QColor(110, 110, 115));
    metal.setColorAt(0.4, QColor(215, 215, 220));
    metal.setColorAt(1, QColor(95, 95, 100));
    painter.setBrush(metal);
    painter.drawRoundedRect(pole, 2, 2);

    const float radius = PoleWidth * m_size * 0.9f;
    const QPointF centre(pole.center().x(), pole.top());
    QRadialGradient gold(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
    gold.setColorAt(0, QColor(255, 240, 160));
    gold.setColorAt(0.5, QColor(230, 180, 40));
    gold.setColorAt(1, QColor(160, 110, 20));
    painter.setBrush(gold);
    painter.drawEllipse(centre, radius, radius);
}
