#include "FrameArt.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

constexpr int EdgeSize = 10;
constexpr int BarWidth = 90;
constexpr int BarHeight = 48;
constexpr int TileSize = 128;
// Rows of the top bar from which its lower edge shows the same profile as the side strips.
constexpr int BarLipStart = BarHeight - EdgeSize; // row 38 plays depth 0
constexpr int MiddleStart = 80;                    // the first x of the bar's middle pieces

QRgb Shade(QRgb colour, int delta)
{
    auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return qRgba(clamp(qRed(colour) + delta), clamp(qGreen(colour) + delta), clamp(qBlue(colour) + delta),
                 qAlpha(colour));
}

// Cross-section of a frame strip, from its outer edge (0) to the picture (9): dark outline,
// highlight, honey wood, a red crayon stripe, a dark lip and a soft shadow on the paper.
QRgb StripColour(int depth, int along)
{
    static const QRgb profile[EdgeSize] = {
        qRgb(0x74, 0x45, 0x1b), qRgb(0xf6, 0xd5, 0x96), qRgb(0xe6, 0xae, 0x5e), qRgb(0xdc, 0x9e, 0x4d),
        qRgb(0xe8, 0xb3, 0x66), qRgb(0xd8, 0x99, 0x48), qRgb(0xc9, 0x88, 0x3c), qRgb(0xe2, 0x4e, 0x36),
        qRgb(0x7e, 0x4b, 0x22), qRgba(0x3c, 0x22, 0x08, 0x60)};
    const QRgb base = profile[std::clamp(depth, 0, EdgeSize - 1)];
    if (depth < 2 || depth > 6)
        return base;
    // Gentle grain along the strip; its period is the piece's length, so the pieces join.
    const int grain = qRound(5.0 * qSin(2.0 * M_PI * along / EdgeSize + depth * 1.7));
    return Shade(base, grain);
}

// The top bar's plank between its outline and its lower lip: horizontal grain, a little
// lighter at the top like a rounded board.
QRgb PlankColour(int row)
{
    const double t = double(row) / BarHeight;
    const int light = qRound(18.0 * (1.0 - t) - 10.0 * t);
    const int grain = qRound(6.0 * qSin(row * 1.3) + 4.0 * qSin(row * 0.41 + 1.0));
    return Shade(qRgb(0xe2, 0xa8, 0x58), light + grain);
}

// A row of the bar away from its ends: outline and highlight on top, plank, then the lip.
QRgb BarColour(int row)
{
    if (row < 2)
        return StripColour(row, 0);
    if (row >= BarLipStart + 7)
        return StripColour(row - BarLipStart, 0);
    return PlankColour(row);
}

// The bar's left end: the bar joined to the left strip below it, with a rounded top corner.
// `column` counts from the window's outer edge.
QRgb BarEndColour(int column, int row)
{
    if (column < 2)
        return StripColour(column, row);
    if (row >= BarLipStart + 7 && column < EdgeSize)
        return StripColour(std::min(column, row - BarLipStart), row);
    return BarColour(row);
}

QImage MakeImage(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    return image;
}

void CutRoundCorner(QImage &image, bool left)
{
    constexpr int radius = 7;
    for (int y = 0; y < radius; ++y)
        for (int x = 0; x < radius; ++x) {
            const double dx = radius - x - 0.5;
            const double dy = radius - y - 0.5;
            const double outside = std::hypot(dx, dy) - radius;
            const int px = left ? x : image.width() - 1 - x;
            if (outside > 1.0) {
                image.setPixel(px, y, qRgba(0, 0, 0, 0));
            } else if (outside > 0.0) {
                const QColor c = QColor::fromRgba(image.pixel(px, y));
                image.setPixelColor(px, y, QColor(c.red(), c.green(), c.blue(), int(255 * (1.0 - outside))));
            } else if (outside > -1.2) {
                image.setPixel(px, y, StripColour(0, 0)); // the outline follows the curve
            }
        }
}

void DrawSun(QPainter &p, QPointF centre)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPen ray(QColor(0xf5, 0x9e, 0x1b), 2.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ray);
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5.0;
        p.drawLine(centre + QPointF(14.5 * qCos(a), 14.5 * qSin(a)), centre + QPointF(19.5 * qCos(a), 19.5 * qSin(a)));
    }
    QRadialGradient face(centre - QPointF(3, 3), 14);
    face.setColorAt(0, QColor(0xff, 0xf3, 0x9a));
    face.setColorAt(1, QColor(0xfb, 0xc4, 0x2d));
    p.setPen(QPen(QColor(0xe0, 0x8a, 0x12), 1.2));
    p.setBrush(face);
    p.drawEllipse(centre, 12, 12);
    // A friendly face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6b, 0x3a, 0x10));
    p.drawEllipse(centre + QPointF(-4, -2.5), 1.6, 2.1);
    p.drawEllipse(centre + QPointF(4, -2.5), 1.6, 2.1);
    p.setPen(QPen(QColor(0x6b, 0x3a, 0x10), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - 5.5, centre.y() - 3, 11, 9.5), -20 * 16, -140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf7, 0x8b, 0x6b, 0xa0));
    p.drawEllipse(centre + QPointF(-7.5, 3), 2.2, 1.5);
    p.drawEllipse(centre + QPointF(7.5, 3), 2.2, 1.5);
}

void DrawFlower(QPainter &p, QPointF centre)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor petals[] = {QColor(0xf2, 0x5f, 0x7a), QColor(0x5b, 0xa8, 0xe8), QColor(0x7c, 0xc4, 0x4e),
                             QColor(0xb2, 0x7b, 0xe0), QColor(0xf7, 0x9a, 0x2e)};
    p.setPen(QPen(QColor(0x8a, 0x50, 0x22, 0xa0), 1.0));
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2.0 * M_PI / 5.0;
        p.setBrush(petals[i]);
        p.drawEllipse(centre + QPointF(9.5 * qCos(a), 9.5 * qSin(a)), 7.5, 7.5);
    }
    QRadialGradient heart(centre - QPointF(1.5, 1.5), 6);
    heart.setColorAt(0, QColor(0xff, 0xf0, 0x8a));
    heart.setColorAt(1, QColor(0xf4, 0xb9, 0x1e));
    p.setBrush(heart);
    p.drawEllipse(centre, 6.0, 6.0);
}

QImage BarPiece(int piece)
{
    QImage image = MakeImage(BarWidth, BarHeight);
    for (int y = 0; y < BarHeight; ++y)
        for (int x = 0; x < BarWidth; ++x) {
            QRgb c;
            if (piece == FrameImages::BarLeftEnd)
                c = BarEndColour(x, y);
            else if (piece == FrameImages::BarRightEnd)
                c = BarEndColour(BarWidth - 1 - x, y);
            else
                c = BarColour(y);
            // The middle piece is drawn one pixel apart: only its first column may cast the
            // see-through shadow, or the shadow would darken with every draw.
            if (piece == FrameImages::BarMiddle && x > 0 && qAlpha(c) < 255)
                c = qRgba(0, 0, 0, 0);
            // From x 80 the middle pieces lie under the left end and cast that shadow already.
            if (piece == FrameImages::BarLeftEnd && x >= MiddleStart - 1 && qAlpha(c) < 255)
                c = qRgba(0, 0, 0, 0);
            image.setPixel(x, y, c);
        }
    if (piece == FrameImages::BarMiddle)
        return image;
    CutRoundCorner(image, piece == FrameImages::BarLeftEnd);
    QPainter p(&image);
    if (piece == FrameImages::BarLeftEnd)
        DrawSun(p, QPointF(40, 23));
    else
        DrawFlower(p, QPointF(BarWidth - 40, 23));
    p.end();
    return image;
}

// A 10 x 10 piece of the frame's sides and bottom. Corners are mitred like a real frame.
QImage EdgePiece(int piece)
{
    QImage image = MakeImage(EdgeSize, EdgeSize);
    const int last = EdgeSize - 1;
    for (int y = 0; y < EdgeSize; ++y)
        for (int x = 0; x < EdgeSize; ++x) {
            QRgb c = 0;
            switch (piece) {
            case FrameImages::LeftEdge:
                c = StripColour(x, y);
                break;
            case FrameImages::RightEdge:
                c = StripColour(last - x, y);
                break;
            case FrameImages::BottomEdge:
                c = StripColour(last - y, x);
                break;
            case FrameImages::BottomLeftCorner:
                c = x + y < last ? StripColour(x, y) : StripColour(last - y, x);
                if (x + y == last)
                    c = Shade(c, -40);
                break;
            case FrameImages::BottomRightCorner:
                c = x > y ? StripColour(last - x, y) : StripColour(last - y, x);
                if (x == y)
                    c = Shade(c, -40);
                break;
            }
            image.setPixel(x, y, c);
        }
    return image;
}

// Draws a shape at every place it shows on a repeating tile, so that tiles join seamlessly.
template <typename Draw> void Wrapped(Draw draw)
{
    for (int dy : {-TileSize, 0, TileSize})
        for (int dx : {-TileSize, 0, TileSize})
            draw(QPointF(dx, dy));
}

// Cream paper with soft crayon dots and a few little stars.
QImage BackgroundTile()
{
    QImage image(TileSize, TileSize, QImage::Format_RGB32);
    image.fill(QColor(0xff, 0xf5, 0xdc));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Faint crayon hatching; its spacing divides the tile.
    p.setPen(QPen(QColor(0xf0, 0xdc, 0xb4, 0x70), 1.0));
    for (int i = -TileSize; i < 2 * TileSize; i += 8)
        p.drawLine(QPointF(i, 0), QPointF(i + TileSize, TileSize));

    struct Dot
    {
        double x, y, r;
        QColor colour;
    };
    const Dot dots[] = {
        {14, 18, 7, QColor(0xf9, 0xc3, 0xc8)}, {58, 10, 5, QColor(0xbd, 0xe1, 0xf6)},
        {100, 26, 8, QColor(0xc9, 0xea, 0xbf)}, {36, 54, 6, QColor(0xfc, 0xe0, 0x9c)},
        {84, 66, 7, QColor(0xdc, 0xcd, 0xf3)}, {122, 84, 5, QColor(0xf9, 0xc3, 0xc8)},
        {20, 96, 8, QColor(0xbd, 0xe1, 0xf6)}, {62, 108, 6, QColor(0xc9, 0xea, 0xbf)},
        {106, 118, 4, QColor(0xfc, 0xe0, 0x9c)}};
    p.setPen(Qt::NoPen);
    for (const Dot &d : dots)
        Wrapped([&](QPointF offset) {
            QColor rim = d.colour.darker(112);
            p.setBrush(rim);
            p.drawEllipse(QPointF(d.x, d.y) + offset, d.r, d.r);
            p.setBrush(d.colour);
            p.drawEllipse(QPointF(d.x - 0.6, d.y - 0.6) + offset, d.r - 1.2, d.r - 1.2);
        });

    const QPointF stars[] = {{44, 30}, {8, 62}, {118, 48}, {88, 100}, {40, 82}};
    for (const QPointF &s : stars)
        Wrapped([&](QPointF offset) {
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 5;
                const double r = i % 2 ? 1.6 : 4.0;
                const QPointF pt = s + offset + QPointF(r * qCos(a), r * qSin(a));
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.fillPath(star, QColor(0xf7, 0xc3, 0x4e, 0xb0));
        });
    p.end();
    return image;
}

} // namespace

FrameImages MakeFrameImages()
{
    FrameImages images;
    for (int i : {FrameImages::BottomLeftCorner, FrameImages::BottomEdge, FrameImages::BottomRightCorner,
                  FrameImages::RightEdge, FrameImages::LeftEdge})
        images.IList.append(EdgePiece(i));
    for (int i : {FrameImages::BarLeftEnd, FrameImages::BarMiddle, FrameImages::BarRightEnd})
        images.HList.append(BarPiece(i));
    images.BList3.append(BackgroundTile());
    return images;
}

QImage MakeCloseGlyph()
{
    QImage image = MakeImage(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(16, 16);

    QRadialGradient ball(QPointF(12, 11), 18);
    ball.setColorAt(0.0, QColor(0xff, 0x8a, 0x78));
    ball.setColorAt(0.45, QColor(0xe8, 0x3a, 0x2e));
    ball.setColorAt(1.0, QColor(0xa8, 0x1c, 0x16));
    p.setPen(QPen(QColor(0x8a, 0x14, 0x10), 1.2));
    p.setBrush(ball);
    p.drawEllipse(centre, 15.0, 15.0);

    p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));

    // A glint, as on a shiny sticker.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(10, 8), 5.0, 2.6);
    p.end();
    return image;
}
