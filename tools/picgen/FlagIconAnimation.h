#pragma once
#include "Sampler.h"

#include <QImage>
#include <QSize>

// A small flag that fills its picture and waves: the cloth rises and falls a little along a wave
// that runs from the left edge to the right, and the light on it follows the wave's slope, which
// is what shows the motion at a size of a few dozen pixels. The last frame leads into the first.
class FlagIconAnimation
{
public:
    FlagIconAnimation(const QImage &flag, QSize size);

    static int frameCount();
    QImage frame(int index) const;

private:
    Sampler m_flag;
    QSize m_size;
};
