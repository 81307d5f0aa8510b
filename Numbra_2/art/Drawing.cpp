/*
 * Paints the glossy style shared by the game's pictures. TextShape turns text into a path scaled
 * into a box. PaintCandy composites a blurred, offset shadow of a path and then fills the path
 * with a vertical gradient and a darker outline. blurAlpha softens the shadow in place before it
 * is drawn.
 */
#include "Drawing.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Blurs the alpha of a shadow picture with a few box passes; cheap and soft enough here.
void blurAlpha(QImage &image, int radius)
{
    const int w = image.width(), h = image.height();
    std::vector<int> alpha(w * h), tmp(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[y * w + x] = qAlpha(image.pixel(x, y));
    // Three rounds of a horizontal and then a vertical box average approximate a smooth blur. Each
    // average counts only the pixels inside the picture: with radius 3 a pixel in the middle
    // averages 7 values, while one at x = 0 averages 4.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0, n = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (x + k >= 0 && x + k < w) {
                        sum += alpha[y * w + x + k];
                        ++n;
                    }
                tmp[y * w + x] = sum / n;
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum = 0, n = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (y + k >= 0 && y + k < h) {
                        sum += tmp[(y + k) * w + x];
                        ++n;
                    }
                alpha[y * w + x] = sum / n;
            }
    }
    // Only the blurred alpha is kept; every pixel's colour becomes the same dark blue-grey.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(40, 40, 60, alpha[y * w + x]));
}

} // namespace

QImage WhiteCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void PaintCandy(QImage &image, const QPainterPath &shape, const QColor &colour, qreal outline)
{
    QImage shadow(image.size(), QImage::Format_ARGB32);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::Antialiasing);
        // The shadow falls down and to the right in proportion to the outline; an outline of 3
        // moves it by (2.4, 3.3).
        p.translate(outline * 0.8, outline * 1.1);
        p.fillPath(shape, QColor(0, 0, 0, 120));
    }
    // The radius is at least 1, so an outline thinner than 1 pixel still gets a blurred shadow.
    blurAlpha(shadow, qMax(1, int(outline)));

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(0, 0, shadow);
    const QRectF r = shape.boundingRect();
    // The gradient runs over the shape's own bounding box, so the highlight sits at its top
    // wherever the shape is placed.
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(0.45, colour);
    gradient.setColorAt(1, colour.darker(125));
    p.setPen(QPen(colour.darker(170), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gradient);
    p.drawPath(shape);
}

QPainterPath TextShape(const QString &text, const QRectF &box)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setWeight(QFont::Black);
    // The text is laid out at a fixed 200 px size and only then scaled to the box.
    font.setPixelSize(200);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF r = path.boundingRect();
    // One factor for both axes keeps the aspect ratio. For a 62 x 86 box and a 100 x 150 path the
    // factors are 0.62 and about 0.573, so the height fills the box and the width leaves a margin.
    const qreal scale = qMin(box.width() / r.width(), box.height() / r.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-r.center().x(), -r.center().y());
    return t.map(path);
}
