#pragma once
// Writes an endlessly looping animated GIF from equally sized frames, with one palette shared
// by all of them so that the colours do not flicker between frames.
#include <QImage>
#include <QString>
#include <vector>

bool WriteLoopingGif(const QString &fileName, const std::vector<QImage> &frames, int delayCentiseconds);
