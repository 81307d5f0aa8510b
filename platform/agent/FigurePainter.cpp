/*
 * Picks a concrete painter by figure name and runs the drawing frame that all figures share. Paint
 * moves the origin to the canvas feet plus the pose offset, then tilts and scales, lets the
 * subclass draw the figure, and adds any prop in the same coordinates. Color looks up a palette
 * entry and falls back to a fixed colour.
 */
#include "FigurePainter.h"

#include "ParrotPainter.h"
#include "RobotPainter.h"

std::unique_ptr<FigurePainter> FigurePainter::Create(const QString &figure, const Palette &colors)
{
    if (figure.compare(QLatin1String("parrot"), Qt::CaseInsensitive) == 0)
        return std::make_unique<ParrotPainter>(colors);
    if (figure.compare(QLatin1String("robot"), Qt::CaseInsensitive) == 0)
        return std::make_unique<RobotPainter>(colors);
    return nullptr;
}

void FigurePainter::Paint(QPainter &painter, const Pose &pose) const
{
    // A near-zero scale draws nothing, so a fully shrunk figure leaves the canvas empty.
    if (pose.scale <= 0.01)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(Feet() + QPointF(pose.dx, pose.dy));
    painter.rotate(pose.tilt);
    painter.scale(pose.scale, pose.scale);
    PaintFigure(painter, pose);
    // Props are drawn after the figure so they sit on top of it, in the same tilted and scaled
    // frame.
    if (pose.prop != Prop::None)
        PropPainter::Paint(painter, pose.prop, pose.propT);
    painter.restore();
}

QColor FigurePainter::Color(const char *key, const char *fallback) const
{
    const QColor c = colors_.value(QLatin1String(key));
    return c.isValid() ? c : QColor(QLatin1String(fallback));
}
