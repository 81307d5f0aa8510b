/*
 * Draws the two looping figure animations with QPainter. A Pose holds the head position, the arm
 * angles, the tilt and the mood. drawFigure builds legs, body, arms and face from a Pose.
 * cheeringFrame and sadFrame derive a Pose from the frame's phase on one full sine cycle, so frame
 * 7 leads smoothly back into frame 0 when the animation loops.
 */
#include "FigureArt.h"

#include "Drawing.h"

#include <QPainter>
#include <QtMath>

namespace {

// With eight frames the phase advances by 45 degrees per frame.
constexpr int frameCount = 8;

struct Pose
{
    qreal bodyX, bodyY;      // centre of the head
    qreal leftArm, rightArm; // arm angles in degrees, 0 pointing straight down, 180 straight up
    qreal tilt;              // head tilt
    bool happy;
};

// The end point is the start plus (-sin, cos) times the length, in coordinates where y grows
// downward. Angle 0 points down, 90 points left and 180 points up. A wider, darker stroke under a
// narrower one gives the limb its outline, and a skin-coloured ball ends it.
void drawLimb(QPainter &p, QPointF from, qreal angle, qreal length, const QColor &colour)
{
    const qreal rad = qDegreesToRadians(angle);
    const QPointF to = from + QPointF(-qSin(rad) * length, qCos(rad) * length);
    p.setPen(QPen(colour.darker(140), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(QColor(120, 80, 50), 1));
    p.setBrush(QColor(255, 214, 170));
    p.drawEllipse(to, 4.5, 4.5);
}

void drawFace(QPainter &p, const Pose &pose)
{
    // save and restore keep the face's translation and tilt from affecting the limbs and stars
    // drawn later.
    p.save();
    p.translate(pose.bodyX, pose.bodyY);
    p.rotate(pose.tilt);
    p.setPen(QPen(QColor(120, 80, 50), 1.5));
    p.setBrush(QColor(255, 214, 170));
    p.drawEllipse(QPointF(0, 0), 18, 18);
    p.setBrush(pose.happy ? QColor(240, 150, 40) : QColor(110, 80, 60)); // hair
    p.setPen(Qt::NoPen);
    // Qt measures these angles in sixteenths of a degree: the chord starts at 20 degrees and spans
    // 140, covering the top of the head as hair.
    p.drawChord(QRectF(-18, -19, 36, 26), 20 * 16, 140 * 16);
    p.setBrush(QColor(50, 40, 40));
    const qreal eyeY = pose.happy ? -2 : 0;
    p.drawEllipse(QPointF(-6.5, eyeY), 2.4, 2.8);
    p.drawEllipse(QPointF(6.5, eyeY), 2.4, 2.8);
    p.setBrush(QColor(255, 150, 150, 150));
    p.drawEllipse(QPointF(-11, 5), 3.5, 2.2);
    p.drawEllipse(QPointF(11, 5), 3.5, 2.2);
    p.setPen(QPen(QColor(120, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The happy arc starts at 200 degrees and spans 140, so it curves along the bottom as a smile.
    // The other arc spans the top from 30 degrees, a downturned mouth.
    if (pose.happy)
        p.drawArc(QRectF(-8, 0, 16, 12), 200 * 16, 140 * 16);
    else
        p.drawArc(QRectF(-6, 7, 12, 8), 30 * 16, 120 * 16);
    p.restore();
}

void drawFigure(QPainter &p, const Pose &pose, const QColor &shirt)
{
    // The neck sits 17 below the head's centre, just inside its radius of 18, and the hips sit 50
    // below it.
    const QPointF neck(pose.bodyX, pose.bodyY + 17);
    const QPointF hips(pose.bodyX, pose.bodyY + 50);
    // Legs are drawn first so the body covers their tops.
    drawLimb(p, hips + QPointF(-6, 0), 8, 28, QColor(60, 80, 150));
    drawLimb(p, hips + QPointF(6, 0), -8, 28, QColor(60, 80, 150));
    QPainterPath body;
    body.addRoundedRect(QRectF(pose.bodyX - 13, neck.y(), 26, hips.y() - neck.y() + 4), 9, 9);
    p.setPen(QPen(shirt.darker(150), 1.5));
    p.setBrush(shirt);
    p.drawPath(body);
    drawLimb(p, neck + QPointF(-10, 5), pose.leftArm, 24, shirt);
    // Negating the right arm's angle mirrors it. With 150 for both arms, the left hand goes
    // up-left and the right hand goes up-right.
    drawLimb(p, neck + QPointF(10, 5), -pose.rightArm, 24, shirt);
    drawFace(p, pose);
}

void drawStar(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    QPolygonF star;
    // Ten points 36 degrees apart, starting at the top, alternate between the full radius and 0.45
    // of it, which makes a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? radius * 0.45 : radius;
        const qreal a = qDegreesToRadians(-90 + i * 36.0);
        star << centre + QPointF(qCos(a) * r, qSin(a) * r);
    }
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(colour);
    p.drawPolygon(star);
}

QImage cheeringFrame(int i)
{
    QImage image = WhiteCanvas(94, 118);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal phase = 2 * M_PI * i / frameCount;
    // Because the jump uses the absolute sine, the figure hops twice per loop. The arm wave runs
    // at double speed and swings the two arms opposite ways by up to 18 degrees around 150. At
    // frame 2 the head rises 8 px to y = 26 and the wave is 0.
    const qreal jump = qAbs(qSin(phase)) * 8;
    const qreal wave = qSin(phase * 2) * 18;
    drawFigure(p, Pose{47, 34 - jump, 150 + wave, 150 - wave, qSin(phase) * 6, true}, QColor(230, 60, 70));
    const QColor colours[3] = {QColor(250, 200, 30), QColor(60, 180, 240), QColor(120, 200, 80)};
    const QPointF places[3] = {QPointF(12, 14), QPointF(82, 20), QPointF(80, 70)};
    // The phases of the three stars are offset by 1.3 radians, so they pulse out of step, each
    // between 4 and 7 in radius.
    for (int s = 0; s < 3; ++s)
        drawStar(p, places[s], 4 + 3 * qAbs(qSin(phase + s * 1.3)), colours[s]);
    return image;
}

QImage sadFrame(int i)
{
    QImage image = WhiteCanvas(96, 119);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal phase = 2 * M_PI * i / frameCount;
    // A sway of 3 px moves the head and shifts the arms and tilt together, so the figure rocks
    // gently.
    const qreal sway = qSin(phase) * 3;
    drawFigure(p, Pose{48 + sway, 38, 12 + sway, 12 - sway, 12 + sway, false}, QColor(90, 140, 200));
    // A tear that rolls down the cheek and starts again.
    const qreal t = qreal(i) / frameCount;
    QPainterPath tear;
    const QPointF at(48 + sway - 9, 43 + t * 16);
    tear.moveTo(at + QPointF(0, -6));
    tear.quadTo(at + QPointF(4.5, 1), at + QPointF(0, 4));
    tear.quadTo(at + QPointF(-4.5, 1), at + QPointF(0, -6));
    p.setPen(Qt::NoPen);
    // Over the loop the tear slides from y = 43 to 57 and fades from alpha 230 to 109 at frame 7.
    // Then it jumps back to the start.
    p.setBrush(QColor(90, 170, 240, int(230 * (1 - t * 0.6))));
    p.drawPath(tear);
    return image;
}

} // namespace

std::vector<QImage> CheeringFrames()
{
    std::vector<QImage> frames;
    for (int i = 0; i < frameCount; ++i)
        frames.push_back(cheeringFrame(i));
    return frames;
}

std::vector<QImage> SadFrames()
{
    std::vector<QImage> frames;
    for (int i = 0; i < frameCount; ++i)
        frames.push_back(sadFrame(i));
    return frames;
}
