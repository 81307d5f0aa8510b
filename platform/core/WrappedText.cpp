#include "WrappedText.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

// Words up to this length cost QTextLayout little, even when it breaks them anywhere.
constexpr int shortWord = 200;

int laidOut = 0;

// A blank that QTextLayout breaks after, whatever the line-break rules say around it.
bool breakableBlank(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// A piece that a later piece follows ends its last line by itself: QTextLayout would add an
// empty line after a closing line separator.
QString beforeNextPiece(QString text)
{
    if (text.endsWith(QChar::LineSeparator))
        text.chop(1);
    return text;
}

} // namespace

// A word too wide for a line is laid out apart, broken anywhere; the part of it that does not
// fill a line goes on with the text after it.
WrappedText::WrappedText(const QString &text, const QFont &font, qreal lineWidth)
    : font_(font), lineWidth_(lineWidth)
{
    ++laidOut;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, shown);
    int from = 0; // where the text not yet laid out starts
    int wordStart = 0;
    for (int end = 1; end <= shown.size(); ++end) {
        breaks.setPosition(end);
        if (end < shown.size() && !breaks.isAtBoundary() && !breakableBlank(shown.at(end - 1)))
            continue;
        if (end - wordStart > shortWord) {
            auto word =
                layOut(beforeNextPiece(shown.mid(wordStart, end - wordStart)), QTextOption::WrapAnywhere);
            const int fullLines = word->lineCount() - 1;
            if (fullLines > 0) {
                if (wordStart > from) {
                    add(layOut(beforeNextPiece(shown.mid(from, wordStart - from)),
                               QTextOption::WrapAtWordBoundaryOrAnywhere));
                }
                from = wordStart + word->lineAt(fullLines).textStart();
                add(std::move(word), fullLines);
            }
        }
        wordStart = end;
    }
    add(layOut(shown.mid(from), QTextOption::WrapAtWordBoundaryOrAnywhere));
}

WrappedText::~WrappedText() = default;

int WrappedText::LaidOut()
{
    return laidOut;
}

std::unique_ptr<QTextLayout> WrappedText::layOut(const QString &text, QTextOption::WrapMode mode) const
{
    auto layout = std::make_unique<QTextLayout>(text, font_);
    QTextOption option;
    option.setWrapMode(mode);
    layout->setTextOption(option);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(lineWidth_);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

void WrappedText::add(std::unique_ptr<QTextLayout> layout, int lines)
{
    if (lines < 0)
        lines = layout->lineCount();
    const QTextLine last = layout->lineAt(lines - 1);
    const qreal top = height_;
    height_ += last.y() + last.height();
    pieces_.push_back({std::move(layout), lines, top});
}

void WrappedText::draw(QPainter &painter, const QPointF &origin, const QRectF &area) const
{
    for (const Piece &piece : pieces_) {
        const QPointF position = origin + QPointF(0, piece.top);
        for (int i = 0; i < piece.lines; ++i) {
            const QTextLine line = piece.layout->lineAt(i);
            const qreal top = position.y() + line.y();
            if (top > area.bottom())
                return;
            if (top + line.height() >= area.top())
                line.draw(&painter, position);
        }
    }
}
