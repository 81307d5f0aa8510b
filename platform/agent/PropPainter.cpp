/*
 * Draws the props shown around a figure, in figure coordinates with the feet at the origin. Paint
 * picks a drawing by the Prop value and passes the prop's progress t. Each animated prop turns t
 * into a repeating motion: a page turning, circling stars, a flickering bulb, rising hearts or
 * spreading sound arcs. The question and exclamation marks bob by a shared offset.
 */
#include "FigurePainter.h"

#include <QPainterPath>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979;

const QColor ink(0x2b, 0x2b, 0x3a);

// Ten points alternate between the full radius and 45% of it, starting straight up and stepping
// 36°, which makes a five-pointed star.
QPainterPath starPath(QPointF c, double r)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = -Pi / 2 + i * Pi / 5;
        const double rr = (i % 2) ? r * 0.45 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        // The first point starts the path, and each later point is joined to the one before.
        i ? path.lineTo(pt) : path.moveTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Starts at the bottom tip, s below the centre, and returns to it through two mirrored lobes that
// meet 0.4 s above the centre.
QPainterPath heartPath(QPointF c, double s)
{
    QPainterPath path(QPointF(c.x(), c.y() + s));
    path.cubicTo(c.x() - 1.6 * s, c.y() - 0.2 * s, c.x() - 0.7 * s, c.y() - 1.3 * s, c.x(), c.y() - 0.4 * s);
    path.cubicTo(c.x() + 0.7 * s, c.y() - 1.3 * s, c.x() + 1.6 * s, c.y() - 0.2 * s, c.x(), c.y() + s);
    return path;
}

// A big friendly glyph with a dark outline, so it reads on any background.
void outlinedText(QPainter &p, QPointF at, const QString &text, int size, const QColor &fill)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(true);
    QPainterPath path;
    // The text becomes a path, so one drawPath can both fill it and stroke it with the outline;
    // `at` is the left end of the baseline.
    path.addText(at, f, text);
    p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

void book(QPainter &p, double t)
{
    const QRectF cover(-34, -92, 68, 40);
    p.setPen(QPen(QColor(0x7a, 0x3b, 0x12), 2));
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawRoundedRect(cover, 4, 4);
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    p.setBrush(QColor(0xff, 0xfd, 0xf3));
    p.drawRect(QRectF(-31, -90, 30, 35));
    p.drawRect(QRectF(1, -90, 30, 35));
    p.setPen(QPen(QColor(0x8a, 0x9b, 0xc4), 1.2));
    for (int i = 0; i < 5; ++i) {
        p.drawLine(QPointF(-27, -84 + 6 * i), QPointF(-5, -84 + 6 * i));
        p.drawLine(QPointF(5, -84 + 6 * i), QPointF(27, -84 + 6 * i));
    }
    if (t > 0 && t < 1) { // a page in flight from right to left
        // cos(πt) shrinks the page from 30 to 0 at t = 0.5 and then to -30, so min and fabs place
        // it first right of the spine and then left; at t = 0.25 it is about 21 px wide on the
        // right.
        const double w = 30 * std::cos(Pi * t);
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        p.setBrush(QColor(0xff, 0xff, 0xff));
        p.drawRect(QRectF(std::min(0.0, w), -92, std::fabs(w), 35));
    }
}

void stars(QPainter &p, double t)
{
    const QColor colors[] = {QColor(0xff, 0xd6, 0x00), QColor(0xff, 0x6f, 0x91), QColor(0x4f, 0xc3, 0xf7),
                             QColor(0xff, 0xa7, 0x26), QColor(0x9c, 0xe0, 0x4a)};
    for (int i = 0; i < 5; ++i) {
        // The five stars start a fifth of a turn apart, and the ring turns 0.35 of a turn as t
        // goes from 0 to 1, on an ellipse with radii 82 and 62 around y = -88.
        const double a = 2 * Pi * (i / 5.0 + 0.35 * t);
        const QPointF c(82 * std::cos(a), -88 + 62 * std::sin(a));
        // Each radius pulses between 5 and 11, three times over t, with each star a fifth of a
        // cycle behind the one before.
        const double r = 8 + 3 * std::sin(2 * Pi * (3 * t + i / 5.0));
        p.setPen(QPen(ink, 1.5));
        p.setBrush(colors[i]);
        p.drawPath(starPath(c, r));
    }
}

void bulb(QPainter &p, double t)
{
    const QPointF c(40, -168);
    // fmod(6t, 1) < 0.8 keeps the bulb lit for 80% of each of six flicker cycles; at t = 0.15 the
    // value is 0.9, so the bulb is dark.
    const bool lit = std::fmod(t * 6, 1.0) < 0.8;
    p.setPen(QPen(QColor(0xff, 0xc1, 0x07), 2.5, Qt::SolidLine, Qt::RoundCap));
    if (lit)
        for (int i = 0; i < 7; ++i) {
            // Seven rays from 180° to 360°, 30° apart, fan over the upper half of the bulb,
            // because negative y is up.
            const double a = Pi + i * Pi / 6;
            p.drawLine(c + QPointF(17 * std::cos(a), 17 * std::sin(a)),
                       c + QPointF(23 * std::cos(a), 23 * std::sin(a)));
        }
    p.setPen(QPen(ink, 1.5));
    p.setBrush(lit ? QColor(0xff, 0xeb, 0x3b) : QColor(0xff, 0xf8, 0xc4));
    p.drawEllipse(c, 12, 12);
    p.setBrush(QColor(0x9e, 0x9e, 0x9e));
    p.drawRoundedRect(QRectF(c.x() - 6, c.y() + 10, 12, 8), 2, 2);
}

void hearts(QPainter &p, double t)
{
    for (int i = 0; i < 3; ++i) {
        // Each heart rises one and a half times over t, a third of a cycle after the one before.
        // As k goes from 0 to 1 the heart climbs 50 px, fades with alpha 1 - k², and shrinks from
        // size 9 to 7. The term (i == 1) moves only the middle heart 70 px left.
        const double k = std::fmod(t * 1.5 + i / 3.0, 1.0);
        const QPointF c(34 + 10 * std::sin(2 * Pi * (k + i / 3.0)) - 70 * (i == 1), -120 - 50 * k);
        QColor fill(0xff, 0x52, 0x8a);
        fill.setAlphaF(1 - k * k);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(heartPath(c, 7 + 2 * (1 - k)));
    }
}

void megaphone(QPainter &p, double t)
{
    QPainterPath cone;
    cone.moveTo(16, -110);
    cone.lineTo(50, -124);
    cone.lineTo(50, -92);
    cone.lineTo(16, -102);
    cone.closeSubpath();
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(0xff, 0xb3, 0x00));
    p.drawPath(cone);
    p.setBrush(QColor(0xff, 0xe0, 0x82));
    p.drawEllipse(QPointF(50, -108), 4, 16);
    p.setPen(QPen(QColor(0xff, 0x7a, 0x00), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // Three arcs 7 px apart each grow by up to 5 px, four times over t, and span 40° on either
        // side of the horizontal at the cone's mouth.
        const double r = 10 + 7 * i + 5 * std::fmod(t * 4, 1.0);
        p.drawArc(QRectF(50 - r, -108 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
}

} // namespace

namespace PropPainter {

void Paint(QPainter &p, Prop prop, double t)
{
    // Two bobs over t, 4 px each way; only the question and exclamation marks use it.
    const double bob = 4 * std::sin(2 * Pi * 2 * t);
    switch (prop) {
    case Prop::None:
        break;
    case Prop::Book:
        book(p, t);
        break;
    case Prop::Question:
        outlinedText(p, QPointF(36, -150 + bob), QStringLiteral("?"), 44, QColor(0xab, 0x47, 0xbc));
        break;
    case Prop::Stars:
        stars(p, t);
        break;
    case Prop::Bulb:
        bulb(p, t);
        break;
    case Prop::Exclamation:
        outlinedText(p, QPointF(40, -150 + bob), QStringLiteral("!"), 44, QColor(0xff, 0x57, 0x22));
        break;
    case Prop::Megaphone:
        megaphone(p, t);
        break;
    case Prop::Hearts:
        hearts(p, t);
        break;
    case Prop::Check:
        // The same three points are stroked twice, first wide in the outline colour and then
        // narrower in the fill colour, which leaves a dark rim.
        p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(36, -156), QPointF(46, -146), QPointF(64, -170)}));
        p.setPen(QPen(QColor(0x43, 0xa0, 0x47), 5.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(36, -156), QPointF(46, -146), QPointF(64, -170)}));
        break;
    }
}

} // namespace PropPainter
