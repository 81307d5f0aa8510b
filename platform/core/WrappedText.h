#pragma once
// Plain text laid out in lines of one width, wrapped at blanks and, inside a word too wide for a
// line, anywhere: the wrapping of QTextOption::WrapAtWordBoundaryOrAnywhere. Laying out takes time
// in proportion to the text, a long word included; QTextLayout left to find a break inside a
// word measures the rest of the word again for each of its lines.
#include "CoreExport.h"
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextOption>

#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

class TUVILA_CORE_EXPORT WrappedText
{
public:
    WrappedText(const QString &text, const QFont &font, qreal lineWidth);
    ~WrappedText();

    qreal height() const { return height_; }
    // Draws the lines that reach into `area`, the text's top left at `origin`.
    void draw(QPainter &painter, const QPointF &origin, const QRectF &area) const;

    // How many texts this process has laid out; tests count work with it.
    static int LaidOut();

private:
    // A run of lines, the first `lines` of its layout, `top` down from the text's top.
    struct Piece
    {
        std::unique_ptr<QTextLayout> layout;
        int lines;
        qreal top;
    };

    std::unique_ptr<QTextLayout> layOut(const QString &text, QTextOption::WrapMode mode) const;
    // Adds the first `lines` lines of the layout below the text, all of them by default.
    void add(std::unique_ptr<QTextLayout> layout, int lines = -1);

    QFont font_;
    qreal lineWidth_;
    qreal height_ = 0;
    std::vector<Piece> pieces_;
};
