#pragma once
#include "Sampler.h"

#include <QImage>

// A flag waving on a pole: a wave runs from the pole to the free end, growing on the way; the last
// frame leads smoothly into the first. The cloth keeps the font's own light and shade: shading
// that moved with the wave would change every pixel of every frame and make the files far larger.
class FlagAnimation
{
public:
    FlagAnimation(const QImage &flag, int size);

    static int frameCount();
    QImage frame(int index) const;

private:
    void drawPole(QImage &frame) const;

    Sampler m_flag;
    int m_size;
    float m_scale;
    float m_left;
    float m_top;
    float m_amplitude;
};
