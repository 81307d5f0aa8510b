#pragma once
// Robby: a friendly silver robot with blue joints, an antenna and a screen for a face.
#include "FigurePainter.h"

class RobotPainter : public FigurePainter
{
public:
    using FigurePainter::FigurePainter;

protected:
    void PaintFigure(QPainter &p, const Pose &pose) const override;

private:
    void paintLegs(QPainter &p, const Pose &pose) const;
    void paintBody(QPainter &p, const Pose &pose) const;
    void paintArm(QPainter &p, double angle, bool left) const;
    void paintHead(QPainter &p, const Pose &pose) const;
    void paintFace(QPainter &p, const Pose &pose) const;
};
