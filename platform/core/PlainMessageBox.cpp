#include "PlainMessageBox.h"
#include "WrappedText.h"

#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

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

    // Kept by width: the layouts ask often.
    int heightForWidth(int width) const override
    {
        auto known = heights_.constFind(width);
        if (known == heights_.constEnd()) {
            const int height =
                std::ceil(laidOut(width).height()) + contentsMargins().top() + contentsMargins().bottom();
            known = heights_.insert(width, height);
        }
        return *known;
    }

    // As wide as the text on one line, up to about sixty characters and half the screen.
    int naturalWidth() const
    {
        const QMargins margins = contentsMargins();
        if (textWidth_ < 0)
            textWidth_ = std::ceil(fontMetrics().boundingRect(QRect(), 0, text()).width());
        const int natural = textWidth_;
        int limit = fontMetrics().averageCharWidth() * 60;
        if (const QScreen *screen = this->screen())
            limit = std::min(limit, screen->availableGeometry().width() / 2);
        return std::min(natural, limit) + margins.left() + margins.right();
    }

    // The area around it gives the box its size; inside, it takes the width it is given.
    QSize minimumSizeHint() const override { return {0, 0}; }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange) {
            heights_.clear();
            textWidth_ = -1;
            laidOut_.clear();
        }
        QLabel::changeEvent(event);
    }

    // Scrolling paints a strip at a time: only its lines are drawn. The text is painted at one
    // width, the layouts of the others that the box tried go.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        laidOut(width()).draw(painter, contentsRect().topLeft(), event->rect());
        for (auto it = laidOut_.begin(); it != laidOut_.end();)
            it = it->first == width() ? std::next(it) : laidOut_.erase(it);
    }

private:
    // The text in lines for the given width of the label, laid out once per width.
    const WrappedText &laidOut(int width) const
    {
        std::unique_ptr<WrappedText> &text = laidOut_[width];
        if (!text) {
            const QMargins margins = contentsMargins();
            const qreal lineWidth = std::max(1, width - margins.left() - margins.right());
            text = std::make_unique<WrappedText>(this->text(), font(), lineWidth);
        }
        return *text;
    }

    mutable QHash<int, int> heights_;
    mutable int textWidth_ = -1;
    mutable std::map<int, std::unique_ptr<WrappedText>> laidOut_;
};

} // namespace

// The text's place in the box: as large as the wrapped text, or, when the box has less height
// to give, shorter with a scroll bar.
class PlainMessageBox::TextArea : public QScrollArea
{
public:
    TextArea(const QString &text, QWidget *parent)
        : QScrollArea(parent), label_(new WrappingLabel(text, this))
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setWidget(label_);
        viewport()->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        return std::min(label_->heightForWidth(width - scrollBarRoom()), maximumHeight());
    }

    QSize minimumSizeHint() const override
    {
        const int width = label_->naturalWidth() + scrollBarRoom();
        return {width, heightForWidth(width)};
    }

    QSize sizeHint() const override { return minimumSizeHint(); }

    // The scroll bar is there exactly when the text is taller than the area may be, so that the
    // width the box gives the area is the width the text is laid out in.
    void LimitHeight(int height)
    {
        setMaximumHeight(height);
        const bool scrolls = label_->heightForWidth(label_->naturalWidth()) > height;
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }

private:
    int scrollBarRoom() const
    {
        return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? verticalScrollBar()->sizeHint().width()
                                                                  : 0;
    }

    WrappingLabel *label_;
};

PlainMessageBox::PlainMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(parent)
{
    setWindowTitle(title);
    setIcon(icon);
    // Plain before the text is set, so that the box's own label never parses it as markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    shownText_ = new TextArea(text, this);
    placeText();
}

void PlainMessageBox::showEvent(QShowEvent *event)
{
    shownText_->LimitHeight(QWIDGETSIZE_MAX);
    QMessageBox::showEvent(event); // sizes the box for the whole text, then places it
    fitScreen();
}

// A box never grows past its screen: a text too tall for it scrolls, and the buttons stay in sight.
void PlainMessageBox::fitScreen()
{
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    // The window frame is known only once the window manager has framed the box.
    const int frame = std::max(frameGeometry().height() - height(),
                               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const int excess = height() + frame - screen->availableGeometry().height();
    if (excess <= 0)
        return;
    shownText_->LimitHeight(std::max(shownText_->height() - excess, fontMetrics().height()));
    const int width = std::max(this->width(), layout()->totalMinimumSize().width());
    setFixedSize(width, layout()->totalHeightForWidth(width));
    adjustPosition(parentWidget());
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
