#include "AnimalAnimation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// As parts of the picture size: the animal's largest side, where its feet rest, the hop.
constexpr float AnimalSize = 0.76f;
constexpr float Ground = 0.93f;
constexpr float HopHeight = 0.07f;
constexpr float Tilt = 0.12f;

// One hop, frame by frame: crouch, take off stretched, fly rocking, land squashed, bounce back,
// rest. Scaling changes every pixel of a frame and costs file size, so only the moments that
// need it squash or stretch; in the air the animal keeps its shape.
struct Key
{
    float hop;     // part of the hop height
    float stretch; // > 0 taller and narrower, < 0 squashed
    float tilt;    // part of the largest tilt
};
constexpr Key Keys[] = {
    {0, 0, 0},            // rest
    {0, -0.12f, 0},       // crouch
    {0.55f, 0.08f, 0.4f}, // take off
    {0.9f, 0, 1},         // rise
    {1, 0, 0.6f},         // top
    {0.8f, 0, -0.3f},     // fall
    {0.35f, 0, -0.8f},    // fall
    {0, -0.1f, -0.3f},    // land
    {0, 0.03f, 0},        // bounce back
    {0, 0, 0},            // rest, three frames that the GIF merges into one
    {0, 0, 0},            //
    {0, 0, 0},            //
};

} // namespace

AnimalAnimation::AnimalAnimation(const QImage &animal, int size, int variant) : m_animal(animal), m_size(size)
{
    m_scale = AnimalSize * size / std::max(m_animal.width(), m_animal.height());
    m_ground = Ground * size;
    m_hopHeight = HopHeight * size * (0.8f + 0.2f * (variant % 3));
    m_tiltDirection = variant % 2 ? 1.0f : -1.0f;
}

int AnimalAnimation::frameCount()
{
    return int(std::size(Keys));
}

QImage AnimalAnimation::frame(int index) const
{
    QImage image(m_size, m_size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Pose p = pose(index);
    drawShadow(image, p);
    drawAnimal(image, p);
    return image;
}

AnimalAnimation::Pose AnimalAnimation::pose(int index) const
{
    const Key &key = Keys[index];
    return {key.hop * m_hopHeight, key.stretch, key.tilt * m_tiltDirection * Tilt};
}

void AnimalAnimation::drawShadow(QImage &image, const Pose &pose) const
{
    const float air = pose.hop / (m_hopHeight * 1.2f + 1);
    const float rx = 0.36f * m_animal.width() * m_scale * (1 - 0.35f * air) * (1 - pose.stretch);
    const float ry = 0.025f * m_size * (1 - 0.3f * air);
    const float cx = m_size * 0.5f;
    const float cy = m_ground + ry * 0.3f;
    const float darkness = 0.16f * (1 - 0.4f * air);
    for (int y = int(cy - ry - 2); y <= int(cy + ry + 2); ++y) {
        if (y < 0 || y >= m_size)
            continue;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = int(cx - rx - 2); x <= int(cx + rx + 2); ++x) {
            const float dx = (x + 0.5f - cx) / rx;
            const float dy = (y + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A soft rim, darker towards the middle.
            const float cover = std::clamp((1 - d) * 3.0f, 0.0f, 1.0f);
            if (cover <= 0 || x < 0 || x >= m_size)
                continue;
            const int grey = int(std::lround(255 * (1 - darkness * cover)));
            line[x] = qRgb(grey, grey, grey);
        }
    }
}

void AnimalAnimation::drawAnimal(QImage &image, const Pose &pose) const
{
    // Scale about the feet: stretch makes the animal taller and narrower, keeping its volume.
    const float sy = m_scale * (1 + pose.stretch);
    const float sx = m_scale * (1 - 0.6f * pose.stretch);
    const float c = std::cos(pose.tilt);
    const float s = std::sin(pose.tilt);
    const float px = m_size * 0.5f;
    const float py = m_ground - pose.hop;
    const float w = float(m_animal.width());
    const float h = float(m_animal.height());
    for (int y = 0; y < m_size; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < m_size; ++x) {
            const float dx = x + 0.5f - px;
            const float dy = y + 0.5f - py;
            // Undo the tilt about the feet, then the scale.
            const float ux = (c * dx + s * dy) / sx + w * 0.5f;
            const float uy = (-s * dx + c * dy) / sy + h;
            if (ux < -2 || uy < -2 || ux > w + 2 || uy > h + 2)
                continue;
            const Sampler::Pixel p = m_animal.at(ux, uy);
            if (p.a > 0)
                line[x] = Sampler::over(p, line[x]);
        }
    }
}
