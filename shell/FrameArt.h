#pragma once
// The shell's own pictures, drawn by code: a honey-coloured wooden frame with a red crayon
// stripe, a sun and a flower on the top bar, dotted crayon paper inside, and a round red close
// button.
#include "FramePainter.h"

#include <QImage>

// Uses no fonts and no pixmaps, so it may run on any thread.
FrameImages MakeFrameImages();

// 32 x 32 with a transparent surround: its opaque pixels give the close button its shape.
// Also safe on any thread.
QImage MakeCloseGlyph();
