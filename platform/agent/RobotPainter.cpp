/*
 * Draws the robot in figure coordinates, with the feet at the origin and up as negative y.
 * PaintFigure layers the legs, both arms, the body and then the head, so the body overlaps the
 * tops of the arms. The head carries its own nod and tilt and draws the screen face last. Metal
 * parts use a horizontal gradient across their own width, lit parts use a radial glow, and colours
 * come from the palette with fixed fallbacks. Mouth and mood also drive the chest lights, and flap
 * drives the jet flames.
 */
#include "RobotPainter.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {
const QColor ink(0x33, 0x40, 0x4f);

QPen outline(double w = 2) { return QPen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Horizontal gradient from x0 to x1: darker at the left, brightest 35% of the way across, darkest
// at the right. Callers pass the part's own edges so the sheen follows each part.
QBrush metal(const QColor &c, double x0, double x1)
{
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, c.darker(125));
    g.setColorAt(0.35, c.lighter(115));
    g.setColorAt(1, c.darker(140));
    return g;
}

// A bright centre fading through the colour to a darker rim, used for the chest lights, the
// antenna ball and the eyes.
QBrush glow(const QColor &c, QPointF centre, double r)
{
    QRadialGradient g(centre, r);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(0.6, c);
    g.setColorAt(1, c.darker(130));
    return g;
}
} // namespace

void RobotPainter::PaintFigure(QPainter &p, const Pose &pose) const
{
    paintLegs(p, pose);
    paintArm(p, pose.armLeft, true);
    paintArm(p, pose.armRight, false);
    paintBody(p, pose);
    paintHead(p, pose);
}

void RobotPainter::paintLegs(QPainter &p, const Pose &pose) const
{
    const QColor joint = Color("Joint", "#1f6fd1");
    p.setPen(outline());
    // The legs sit at x = ±15, each with a wider rounded foot below it that reaches down to y = 0.
    for (int side : {-1, 1}) {
        p.setBrush(metal(Color("Metal", "#c9d3dc"), side * 15 - 5, side * 15 + 5));
        p.drawRoundedRect(QRectF(side * 15 - 5, -34, 10, 26), 3, 3);
        p.setBrush(joint);
        p.drawRoundedRect(QRectF(side * 15 - 12, -10, 24, 10), 5, 5);
    }
    if (pose.flap > 0.05) { // little jet flames while it flies
        for (int side : {-1, 1}) {
            QPainterPath flame;
            // Flame length grows with flap: the control point goes 1.6 × (6 + 10 × flap) below the
            // feet, so flap 1 bends it down to y = 25.6.
            const double len = 6 + 10 * pose.flap;
            flame.moveTo(side * 15 - 6, 0);
            flame.quadTo(side * 15, len * 1.6, side * 15 + 6, 0);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 170, 40, 220));
            p.drawPath(flame);
        }
    }
}

void RobotPainter::paintBody(QPainter &p, const Pose &pose) const
{
    p.setPen(outline());
    p.setBrush(metal(Color("Metal", "#c9d3dc"), -32, 32));
    p.drawRoundedRect(QRectF(-32, -90, 64, 60), 14, 14);
    // chest panel with three lights that pulse while it talks
    p.setBrush(QColor(0x1d, 0x2b, 0x44));
    p.drawRoundedRect(QRectF(-20, -78, 40, 22), 6, 6);
    const QColor lights[] = {QColor(0x4d, 0xe1, 0xff), QColor(0x7c, 0xff, 0x8a), QColor(0xff, 0xd5, 0x4f)};
    for (int i = 0; i < 3; ++i) {
        const QPointF c(-11 + 11 * i, -67);
        // While talking, a growing number of lights turn on: mouth 0.2 gives int(0.6) = 0 and
        // lights only the first, while 0.7 gives 2 and lights all three. Otherwise only the middle
        // light is on, or all three when mood is above 0.8.
        const bool on = pose.mouth > 0.1 ? (i <= int(pose.mouth * 3)) : (i == 1 || pose.mood > 0.8);
        p.setPen(Qt::NoPen);
        // Lights that are off are drawn much darker rather than skipped, so the panel always shows
        // three.
        p.setBrush(on ? glow(lights[i], c, 5) : QBrush(lights[i].darker(260)));
        p.drawEllipse(c, 4.2, 4.2);
    }
    p.setPen(outline(1.5));
    p.setBrush(Color("Joint", "#1f6fd1"));
    p.drawEllipse(QPointF(0, -44), 5, 5);
}

void RobotPainter::paintArm(QPainter &p, double angle, bool left) const
{
    p.save();
    // The shoulder pivots at (±31, -82); the angle is negated on the right so the same value
    // swings both arms outward, and the arm shape is symmetric, so it needs no mirroring.
    p.translate(left ? -31 : 31, -82);
    p.rotate(left ? angle : -angle);
    p.setPen(outline());
    p.setBrush(metal(Color("Metal", "#c9d3dc"), -6, 6));
    p.drawRoundedRect(QRectF(-5.5, 0, 11, 38), 5, 5);
    p.setBrush(Color("Joint", "#1f6fd1"));
    p.drawEllipse(QPointF(0, 2), 7.5, 7.5);
    p.drawRoundedRect(QRectF(-6.5, 17, 13, 6), 3, 3);
    // a round hand with a friendly pincer
    QPainterPath hand;
    hand.addEllipse(QPointF(0, 44), 8, 8);
    QPainterPath notch;
    notch.moveTo(0, 44);
    notch.lineTo(-4, 54);
    notch.lineTo(4, 54);
    notch.closeSubpath();
    // The hand is a circle with a triangle cut from its lower side, which leaves a pincer gap
    // opening downward.
    p.drawPath(hand.subtracted(notch));
    p.restore();
}

void RobotPainter::paintHead(QPainter &p, const Pose &pose) const
{
    p.save();
    // The head pivots directly at y = -92 + nod, so tilting turns the neck block, antenna, ear
    // pieces and face together.
    p.translate(0, -92 + pose.headNod);
    p.rotate(pose.headTilt);
    p.setPen(outline());
    p.setBrush(QColor(0x4a, 0x55, 0x63));
    p.drawRect(QRectF(-9, -8, 18, 10));
    // antenna, its ball glowing in the accent colour
    const QColor accent = pose.brows > 0.6 && pose.mouth > 0.5 ? QColor(0xff, 0x52, 0x52) : Color("Antenna", "#35a7ff");
    p.setPen(QPen(ink, 2.5));
    // The antenna tip sways with the head tilt by 2·sin(tilt/20), taking the argument in radians;
    // a tilt of 10° moves it about 0.96 px.
    p.drawLine(QPointF(0, -58), QPointF(2 * std::sin(pose.headTilt / 20), -70));
    p.setPen(outline(1.5));
    p.setBrush(glow(accent, QPointF(-1.5, -74), 7));
    p.drawEllipse(QPointF(0, -73), 5.5, 5.5);
    p.setPen(outline());
    p.setBrush(metal(Color("Metal", "#c9d3dc"), -35, 35));
    p.drawRoundedRect(QRectF(-35, -58, 70, 52), 15, 15);
    p.setBrush(Color("Joint", "#1f6fd1"));
    p.drawRoundedRect(QRectF(-41, -40, 8, 18), 3, 3);
    p.drawRoundedRect(QRectF(33, -40, 8, 18), 3, 3);
    paintFace(p, pose);
    p.restore();
}

void RobotPainter::paintFace(QPainter &p, const Pose &pose) const
{
    const QRectF screen(-28, -52, 56, 40);
    QLinearGradient g(0, screen.top(), 0, screen.bottom());
    g.setColorAt(0, Color("Screen", "#10306a"));
    g.setColorAt(1, Color("Screen", "#10306a").darker(160));
    p.setPen(QPen(QColor(0x22, 0x2c, 0x38), 2));
    p.setBrush(g);
    p.drawRoundedRect(screen, 9, 9);
    const QColor face = Color("Face", "#6ff6ff");
    if (pose.blush) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 170, 150));
        p.drawEllipse(QPointF(-19, -23), 5, 3);
        p.drawEllipse(QPointF(19, -23), 5, 3);
    }
    // Looking shifts the eyes by up to 3.5 px across and 3 px down, and the brows by 30% of that.
    const QPointF look(pose.lookX * 3.5, pose.lookY * 3);
    const double open = std::clamp(pose.eyeOpen, 0.0, 1.4);
    for (int side : {-1, 1}) {
        const QPointF c = QPointF(side * 11, -36) + look;
        // Eyes take one of three forms, in this order of precedence: happy arcs, a shut line below
        // openness 0.15, or a glowing rounded bar.
        if (pose.happyEyes) {
            p.setPen(QPen(face, 3, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - 6, c.y() - 3, 12, 10), 20 * 16, 140 * 16);
        } else if (open < 0.15) {
            p.setPen(QPen(face, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + QPointF(-6, 1), c + QPointF(6, 1));
        } else {
            // Above full openness the bar widens by half the excess, so openness 1.4 gives a width
            // of 13.2 and a height of 19.6.
            const double w = 11 * (open > 1 ? 1 + (open - 1) * 0.5 : 1);
            p.setPen(Qt::NoPen);
            p.setBrush(glow(face, c, 8));
            p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - 7 * open, w, 14 * open), 5, 5);
            p.setBrush(Qt::white);
            // The highlight moves up with openness so it stays near the top of the bar.
            p.drawEllipse(c + QPointF(-2, -3 * open), 1.8, 1.8);
        }
        p.setPen(QPen(face, 2, Qt::SolidLine, Qt::RoundCap));
        const double b = pose.brows;
        // raised brows lift at the inner end, knitted ones drop there
        p.drawLine(QPointF(side * 5, -46 - 4 * b) + look * 0.3, QPointF(side * 16, -46 - b) + look * 0.3);
    }
    // mouth: a smile, or a glowing opening that follows the speech
    const double m = std::clamp(pose.mouth, 0.0, 1.0);
    // A noticeably open mouth becomes a box that grows both up and down with m, with three bars
    // across it. Otherwise mood bends a line into a smile; at mood 0.4 the control point is at y =
    // -16.2 and the ends at -19.8.
    if (m > 0.05) {
        p.setPen(QPen(face, 1.5));
        p.setBrush(QColor(0x0a, 0x1a, 0x3a));
        p.drawRoundedRect(QRectF(-8, -22 - 4 * m, 16, 3 + 9 * m), 4, 4);
        p.setPen(QPen(face.darker(120), 1.5));
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(i * 4, -21 - 3 * m), QPointF(i * 4, -21 + 3 * m));
    } else {
        QPainterPath smile;
        smile.moveTo(-10, -19 - 2 * pose.mood);
        smile.quadTo(0, -19 + 7 * pose.mood, 10, -19 - 2 * pose.mood);
        p.setPen(QPen(face, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(smile);
    }
}
