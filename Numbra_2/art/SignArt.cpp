/*
 * Builds the still pictures from painter paths. signShape turns each Sign into rounded bars and
 * dots centred on a point, and TextShape supplies the digit and question-mark outlines. PaintCandy
 * paints any of these onto a white canvas. GlyphPicture instead paints flat coloured tiles with
 * white signs, on a board whose corners stay transparent.
 */
#include "SignArt.h"

#include "Drawing.h"

#include <QPainter>

namespace {

// A digit from 0 to 9 picks its own colour from this table.
const QColor digitColours[10] = {QColor(230, 57, 70), QColor(247, 127, 0),  QColor(240, 190, 20),
                                 QColor(67, 170, 60), QColor(20, 170, 160), QColor(30, 136, 229),
                                 QColor(94, 84, 220), QColor(156, 60, 200), QColor(230, 70, 150),
                                 QColor(170, 110, 50)};

const QColor signColour(40, 70, 160);

// The bar is built around the origin and then rotated and moved, so an angle of 90 gives a
// vertical bar with the same centre.
QPainterPath roundedBar(qreal cx, qreal cy, qreal length, qreal thickness, qreal angle = 0)
{
    QPainterPath bar;
    bar.addRoundedRect(QRectF(-length / 2, -thickness / 2, length, thickness), thickness / 2, thickness / 2);
    QTransform t;
    t.translate(cx, cy);
    t.rotate(angle);
    return t.map(bar);
}

QPainterPath dot(qreal cx, qreal cy, qreal radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), radius, radius);
    return path;
}

// Signs as school writes them here: a dot for multiplication, a colon for division.
QPainterPath signShape(Sign sign, qreal cx, qreal cy, qreal size)
{
    // Bar thickness is 26% of the size; at size 28 that is 7.28 px, and the equals bars sit 6.16
    // px above and below the centre.
    const qreal thick = size * 0.26;
    switch (sign) {
    case Sign::Plus:
        return roundedBar(cx, cy, size, thick).united(roundedBar(cx, cy, size, thick, 90));
    case Sign::Minus:
        return roundedBar(cx, cy, size, thick);
    case Sign::Multi:
        return dot(cx, cy, size * 0.22);
    case Sign::Divide:
        // The colon's dots sit 0.3 of the size from the centre; at size 28 that is 8.4 px, with a
        // radius of 5.04.
        return dot(cx, cy - size * 0.3, size * 0.18).united(dot(cx, cy + size * 0.3, size * 0.18));
    case Sign::Equal:
        return roundedBar(cx, cy - size * 0.22, size, thick)
            .united(roundedBar(cx, cy + size * 0.22, size, thick));
    }
    return {};
}

} // namespace

QImage DigitPicture(int digit)
{
    QImage image = WhiteCanvas(80, 100);
    PaintCandy(image, TextShape(QString::number(digit), QRectF(8, 6, 62, 86)), digitColours[digit % 10]);
    return image;
}

QImage QuestionPicture()
{
    QImage image = WhiteCanvas(80, 100);
    PaintCandy(image, TextShape(QStringLiteral("?"), QRectF(12, 6, 54, 86)), QColor(150, 150, 170));
    return image;
}

QImage SignPicture(Sign sign)
{
    QImage image = WhiteCanvas(40, 50);
    // Centring at (19, 24) on the 40 x 50 canvas leaves room for the shadow's offset to the lower
    // right.
    PaintCandy(image, signShape(sign, 19, 24, 28), signColour, 2);
    return image;
}

// One rounded tile carries the four signs: the button takes its shape from the picture's
// opaque pixels, and a gap between separate tiles would be a hole in the middle of the button.
QImage GlyphPicture()
{
    QImage image(32, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Sign signs[4] = {Sign::Plus, Sign::Minus, Sign::Multi, Sign::Divide};
    const QColor tiles[4] = {digitColours[0], digitColours[3], digitColours[5], digitColours[1]};
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor board(250, 244, 228);
    p.setPen(QPen(board.darker(170), 1));
    p.setBrush(board);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 27), 5, 5);
    for (int i = 0; i < 4; ++i) {
        // The tiles form a 2 x 2 grid, with i % 2 as the column and i / 2 as the row. Tile 3 spans
        // from (16.5, 14.5) to (29.5, 25.5), inside the 31 x 27 board.
        const QRectF tile(2.5 + (i % 2) * 14, 2.5 + (i / 2) * 12, 13, 11);
        p.setPen(QPen(tiles[i].darker(160), 1));
        p.setBrush(tiles[i]);
        p.drawRoundedRect(tile, 2.5, 2.5);
        p.fillPath(signShape(signs[i], tile.center().x(), tile.center().y(), 7), Qt::white);
    }
    return image;
}
