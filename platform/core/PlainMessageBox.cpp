#include "PlainMessageBox.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// QLabel wraps at blanks only and cuts a longer word off at its edge.
class WrappingLabel : public QLabel
{
public:
    WrappingLabel(const QString &text, QWidget *parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return std::ceil(lay(layout, width)) + contentsMargins().top() + contentsMargins().bottom();
    }

    // As wide as the text on one line, up to about sixty characters and half the screen.
    QSize minimumSizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const int natural = std::ceil(fontMetrics().boundingRect(QRect(), 0, text()).width());
        int limit = fontMetrics().averageCharWidth() * 60;
        if (const QScreen *screen = this->screen())
            limit = std::min(limit, screen->availableGeometry().width() / 2);
        const int width = std::min(natural, limit) + margins.left() + margins.right();
        return {width, heightForWidth(width)};
    }

    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QTextLayout layout;
        const QRect area = contentsRect();
        lay(layout, area.width());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, area.topLeft());
    }

private:
    // Lays the text out in lines of the given width; returns its height.
    qreal lay(QTextLayout &layout, int width) const
    {
        const QMargins margins = contentsMargins();
        const qreal lineWidth = std::max(1, width - margins.left() - margins.right());
        QString shown = text();
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    }
};

} // namespace

PlainMessageBox::PlainMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(parent)
{
    setWindowTitle(title);
    setIcon(icon);
    // Plain before the text is set, so that the box's own label never parses it as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    shownText_ = new WrappingLabel(text, this);
    placeText();
}

void PlainMessageBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    // A style change lays the box out anew, with its own label.
    if (event->type() == QEvent::StyleChange)
        placeText();
}

// The box's own label keeps the text for text() and copying; the wrapping label shows it.
void PlainMessageBox::placeText()
{
    auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"), Qt::FindDirectChildrenOnly);
    if (!label || !layout() || layout()->indexOf(shownText_) >= 0)
        return;
    delete layout()->replaceWidget(label, shownText_);
    label->hide();
}
