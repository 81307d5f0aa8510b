#pragma once
// Small painting helpers shared by the pictures of the arithmetic game.
#include <QColor>
#include <QImage>
#include <QPainterPath>

// A white canvas (the game's panel is white, so the pictures need no transparency).
QImage WhiteCanvas(int width, int height);

// Fills `shape` with a bright top-to-bottom gradient of `colour`, a soft shadow below it and a
// darker rounded outline: the house style of every figure on the game's panel.
void PaintCandy(QImage &image, const QPainterPath &shape, const QColor &colour, qreal outline = 3);

// The outline of `text` in a heavy rounded face, scaled to fit `box` and centred in it.
QPainterPath TextShape(const QString &text, const QRectF &box);
