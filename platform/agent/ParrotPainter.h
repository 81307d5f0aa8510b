#pragma once
// Peedy: a green parrot with a red head, a yellow belly and crest, big round eyes and a hooked beak.
#include "FigurePainter.h"

class ParrotPainter : public FigurePainter
{
public:
    using FigurePainter::FigurePainter;

protected:
    void PaintFigure(QPainter &p, const Pose &pose) const override;

private:
    void paintTailAndFeet(QPainter &p) const;
    void paintBody(QPainter &p) const;
    void paintWing(QPainter &p, double angle, bool left) const;
    void paintHead(QPainter &p, const Pose &pose) const;
    void paintEye(QPainter &p, QPointF c, const Pose &pose) const;
    void paintBeak(QPainter &p, const Pose &pose) const;
};
