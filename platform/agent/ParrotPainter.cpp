/*
 * Draws the parrot in figure coordinates, with the feet at the origin and up as negative y.
 * PaintFigure layers the parts back to front: tail and feet, body, both wings, then the head. The
 * head holds the crest, eyes, brows and beak, and it follows the pose's nod and tilt. Each part
 * reads its colours from the palette with a fixed fallback. Parts that change the transform save
 * and restore the painter, so the next part starts from the feet again.
 */
#include "ParrotPainter.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {
const QColor ink(0x24, 0x2a, 0x1e);

QPen outline(double w = 2) { return QPen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Radial gradient centred up and to the left of the shape, lighter there and darker at the rim, so
// shapes look lit from the upper left; radius 40 at (0,-58) gives a gradient centre of (-14,-76)
// and a radius of 56.
QBrush shaded(const QColor &c, QPointF centre, double radius)
{
    QRadialGradient g(centre + QPointF(-radius * 0.35, -radius * 0.45), radius * 1.4);
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c.darker(115));
    return g;
}
} // namespace

void ParrotPainter::PaintFigure(QPainter &p, const Pose &pose) const
{
    // The order sets the overlap: tail and feet behind the body, wings over the body, head over
    // everything.
    paintTailAndFeet(p);
    paintBody(p);
    paintWing(p, pose.armLeft, true);
    paintWing(p, pose.armRight, false);
    paintHead(p, pose);
}

void ParrotPainter::paintTailAndFeet(QPainter &p) const
{
    p.setPen(outline(1.5));
    const QColor tail[] = {Color("Wing", "#2e9e3e"), Color("Head", "#e53935"), Color("Tip", "#1e88e5")};
    for (int i = 0; i < 3; ++i) {
        QPainterPath f;
        // Three feathers sit at x = -7, 0 and 7; the end points spread the outer feathers to x =
        // -11 and 11 at y = 0, so the tail fans out.
        const double x = (i - 1) * 7.0;
        f.moveTo(x - 5, -30);
        f.quadTo(x - 7 + i * 2, -12, x + (i - 1) * 4, 0);
        f.quadTo(x + 7, -12, x + 5, -30);
        p.setBrush(tail[i]);
        p.drawPath(f);
    }
    p.setBrush(Color("Feet", "#ff9f1a"));
    for (int side : {-1, 1}) {
        // Each leg is a rounded bar at x = ±12 with three toe ellipses 5 px apart at y = -5.
        p.drawRoundedRect(QRectF(side * 12 - 3, -24, 6, 18), 3, 3);
        for (int toe = -1; toe <= 1; ++toe)
            p.drawEllipse(QPointF(side * 12 + toe * 5, -5), 4, 3);
    }
}

void ParrotPainter::paintBody(QPainter &p) const
{
    const QPointF c(0, -58);
    p.setPen(outline());
    p.setBrush(shaded(Color("Body", "#3cb94a"), c, 40));
    p.drawEllipse(c, 31, 41);
    p.setPen(Qt::NoPen);
    p.setBrush(shaded(Color("Belly", "#ffd84d"), QPointF(0, -48), 26));
    p.drawEllipse(QPointF(0, -46), 19, 27);
    // soft feather scallops on the belly
    p.setPen(QPen(Color("Belly", "#ffd84d").darker(125), 1.2));
    p.setBrush(Qt::NoBrush);
    // Three rows of three small arcs, with odd rows shifted 4.5 px so the scallops interlock;
    // angles are in sixteenths of a degree, as Qt's drawArc expects.
    for (int row = 0; row < 3; ++row)
        for (int k = -1; k <= 1; ++k)
            p.drawArc(QRectF(k * 9 - 4.5 + (row % 2) * 4.5 - 2, -62 + row * 10, 9, 7), 200 * 16, 140 * 16);
}

void ParrotPainter::paintWing(QPainter &p, double angle, bool left) const
{
    p.save();
    // The shoulder pivots at (±25, -86). The angle is negated on the right and the right wing is
    // mirrored in x, so the same value swings both wing ends outward.
    p.translate(left ? -25 : 25, -86);
    p.rotate(left ? angle : -angle);
    if (!left)
        p.scale(-1, 1);
    QPainterPath wing;
    wing.moveTo(4, -4);
    wing.cubicTo(-14, 2, -17, 30, -6, 50);
    wing.cubicTo(2, 44, 9, 26, 8, 4);
    wing.closeSubpath();
    p.setPen(outline());
    p.setBrush(shaded(Color("Wing", "#2e9e3e"), QPointF(-3, 20), 30));
    p.drawPath(wing);
    // blue flight feathers and a yellow band at the tip
    p.save();
    // The bands are clipped to the wing shape. The outline is then stroked again, because the
    // fills covered the inner half of the first stroke.
    p.setClipPath(wing);
    p.setPen(Qt::NoPen);
    p.setBrush(Color("Tip", "#1e88e5"));
    p.drawRect(QRectF(-20, 32, 40, 30));
    p.setBrush(Color("Belly", "#ffd84d"));
    p.drawRect(QRectF(-20, 26, 40, 6));
    p.restore();
    p.setPen(outline());
    p.setBrush(Qt::NoBrush);
    p.drawPath(wing);
    p.restore();
}

void ParrotPainter::paintHead(QPainter &p, const Pose &pose) const
{
    p.save();
    // Nod moves the neck pivot down before the tilt, and the head centre is placed 24 px above
    // that pivot, so tilting swings the head about its neck.
    p.translate(0, -94 + pose.headNod);
    p.rotate(pose.headTilt);
    p.translate(0, -24);
    // crest
    p.setPen(outline(1.5));
    const QColor crest[] = {Color("Belly", "#ffd84d"), Color("Head", "#e53935"), Color("Belly", "#ffd84d")};
    for (int i = 0; i < 3; ++i) {
        QPainterPath f;
        // The crest feathers share a base at y = -24; abs(i-1) is 0 only for the middle one, so
        // its tip rises to y = -47 while the side tips stop at -39.
        const double x = (i - 1) * 8.0;
        f.moveTo(x - 5, -24);
        f.quadTo(x - 4 + i * 4, -44 + std::abs(i - 1) * 6, x + (i - 1) * 9, -47 + std::abs(i - 1) * 8);
        f.quadTo(x + 6, -38, x + 5, -24);
        p.setBrush(crest[i]);
        p.drawPath(f);
    }
    p.setPen(outline());
    p.setBrush(shaded(Color("Head", "#e53935"), QPointF(0, 0), 30));
    p.drawEllipse(QPointF(0, 0), 30, 29);
    if (pose.blush) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 160, 190, 170));
        p.drawEllipse(QPointF(-21, 10), 6, 4);
        p.drawEllipse(QPointF(21, 10), 6, 4);
    }
    paintEye(p, QPointF(-12, -4), pose);
    paintEye(p, QPointF(12, -4), pose);
    // brows
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    // At brows 1 the inner ends sit at y = -24 and the outer ends at -21; at -1 the inner ends
    // drop to -14, below the outer ends at -17.
    const double b = pose.brows;
    for (int side : {-1, 1}) {
        const double inner = -19 - 5 * b; // raised brows lift at the inner end
        const double outer = -19 - 2 * b;
        p.drawLine(QPointF(side * 6, inner), QPointF(side * 18, outer));
    }
    paintBeak(p, pose);
    p.restore();
}

void ParrotPainter::paintEye(QPainter &p, QPointF c, const Pose &pose) const
{
    if (pose.happyEyes) {
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 8, c.y() - 4, 16, 12), 20 * 16, 140 * 16);
        return;
    }
    // Openness is limited to 0..1.4. Above 1 the eye also widens by 40% of the excess, so 1.4
    // gives a horizontal radius of 11 × 1.16 = 12.76 and a height of 33.6.
    const double open = std::clamp(pose.eyeOpen, 0.0, 1.4);
    const double rx = 11 * (open > 1 ? 1 + (open - 1) * 0.4 : 1);
    // Below 0.15 a shut eye is drawn as a line instead of a flattened ellipse.
    if (open < 0.15) {
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - rx + 2, c.y() + 1), QPointF(c.x() + rx - 2, c.y() + 1));
        return;
    }
    const QRectF eye(c.x() - rx, c.y() - 12 * open, 2 * rx, 24 * open);
    p.setPen(outline(1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(eye);
    p.save();
    QPainterPath clip;
    clip.addEllipse(eye);
    // The pupil is clipped to the eye, so a narrowed eye or a far look cuts it off at the lid;
    // lookX and lookY move it by up to 4.5 px.
    p.setClipPath(clip);
    const QPointF pupil = c + QPointF(pose.lookX * 4.5, pose.lookY * 4.5 + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3e, 0x27, 0x23));
    p.drawEllipse(pupil, 6.5, 6.5);
    p.setBrush(QColor(0x11, 0x11, 0x11));
    p.drawEllipse(pupil, 3.6, 3.6);
    p.setBrush(Qt::white);
    p.drawEllipse(pupil + QPointF(-2.2, -2.4), 2.1, 2.1);
    p.restore();
}

void ParrotPainter::paintBeak(QPainter &p, const Pose &pose) const
{
    const QColor beak = Color("Beak", "#ffb300");
    const double open = std::clamp(pose.mouth, 0.0, 1.0);
    // smile lines at the corners of the beak
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        QPainterPath s;
        s.moveTo(side * 9, 9);
        // Mood bends the corner lines: at mood 1 their ends rise to y = 3, and at -1 they fall to
        // y = 13.
        s.quadTo(side * 13, 10 - 2 * pose.mood, side * 15, 8 - 5 * pose.mood);
        p.drawPath(s);
    }
    // lower mandible, swinging open
    p.save();
    p.translate(0, 9);
    p.rotate(0);
    QPainterPath lower;
    lower.moveTo(-7, 0);
    lower.quadTo(0, 7 + 12 * open, 7, 0);
    lower.closeSubpath();
    p.setPen(outline(1.5));
    // The opening and tongue are drawn only when the beak is noticeably open, and before both
    // mandibles so the mandibles are painted over them.
    if (open > 0.05) {
        p.setBrush(QColor(0x6d, 0x1b, 0x1b));
        p.drawEllipse(QRectF(-6, -2, 12, 3 + 10 * open));
        p.setBrush(QColor(0xff, 0x8a, 0xa0));
        p.drawEllipse(QRectF(-3.5, 2 + 5 * open, 7, 3 + 3 * open));
    }
    p.setBrush(beak.darker(120));
    // The lower mandible slides down 6 px per unit of opening while its curve deepens; at mouth
    // 0.5 it moves 3 px and its control point goes from y = 7 to 13.
    p.translate(0, 6 * open);
    p.drawPath(lower);
    p.restore();
    // upper mandible with its hook
    QPainterPath upper;
    upper.moveTo(-10, 2);
    upper.cubicTo(-9, -8, 9, -8, 10, 2);
    upper.cubicTo(10, 10, 5, 18, 0, 22);
    upper.cubicTo(-1, 16, -5, 11, -10, 2);
    p.setPen(outline(1.8));
    p.setBrush(shaded(beak, QPointF(0, 4), 14));
    p.drawPath(upper);
    p.setPen(Qt::NoPen);
    p.setBrush(beak.lighter(150));
    p.drawEllipse(QPointF(-3, -1), 3, 2);
}
