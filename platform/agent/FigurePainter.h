#pragma once
// Draws a character in any pose. Figures are drawn around their feet, about 150 pixels tall, in
// a canvas with room around them for props (stars, a book, a question mark).
#include "Pose.h"
#include <QColor>
#include <QHash>
#include <QPainter>
#include <QRect>
#include <QString>
#include <memory>

class FigurePainter
{
public:
    using Palette = QHash<QString, QColor>;

    explicit FigurePainter(Palette colors) : colors_(std::move(colors)) {}
    virtual ~FigurePainter() = default;

    // "parrot" or "robot"; nullptr for any other figure name.
    static std::unique_ptr<FigurePainter> Create(const QString &figure, const Palette &colors);

    static QSize CanvasSize() { return {220, 220}; }
    static QPoint Feet() { return {110, 212}; }
    // Where the figure itself stands in the canvas (without props): used to place it beside things.
    static QRect FigureRect() { return {62, 56, 96, 156}; }

    void Paint(QPainter &painter, const Pose &pose) const;

protected:
    virtual void PaintFigure(QPainter &painter, const Pose &pose) const = 0;
    QColor Color(const char *key, const char *fallback) const;

private:
    Palette colors_;
};

// Props shared by the figures, drawn in figure coordinates (feet at the origin).
namespace PropPainter {
void Paint(QPainter &painter, Prop prop, double t);
}
