#pragma once
// Answers the next modal message box as a user would: clicks the button with the given caption
// (without its "&"), closes the box by its close box when the caption is empty, or presses a key
// where the box has its focus. Records what the box showed, buttons from left to right.
//
// A box that cannot be answered as asked (no such button, or the key left it open) is closed all
// the same, so the test goes on and fails at once: `answered` stays false and `failure` says why.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>

class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(QString caption) : caption_(std::move(caption)) { start(); }
    explicit ModalAnswer(Qt::Key key) : key_(key) { start(); }

    bool answered = false;
    QString failure;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // The label that shows the text takes it as plain text, not as markup; so does the box's own
    // label, which keeps the text unseen.
    bool plainText = false;
    bool ownLabelPlain = false;
    // The text shows whole: its label is tall enough for the text wrapped wherever a line is
    // full, and all of it is in view.
    bool textWhole = false;
    // The label holds the whole wrapped text in a scroll area whose bar reaches its end.
    bool textScrolls = false;
    // On the screen: the box with its frame, its buttons, and the screen's available area.
    QRect frame;
    QList<QRect> buttonAreas;
    QRect screenArea;

private:
    void start()
    {
        connect(&poll_, &QTimer::timeout, this, &ModalAnswer::answer);
        poll_.start(5);
    }

    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll_.stop();
        text = box->text();
        icon = box->icon();
        if (const QLabel *label = textLabel(*box)) {
            plainText = label->textFormat() == Qt::PlainText ||
                        (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
            textWhole =
                holdsText(*label) && QRegion(label->rect()).subtracted(label->visibleRegion()).isEmpty();
            textScrolls = holdsText(*label) && scrollsToEnd(*label);
        }
        if (const auto *own = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            ownLabelPlain = own->textFormat() == Qt::PlainText;
        frame = box->frameGeometry();
        if (const QScreen *screen = box->screen())
            screenArea = screen->availableGeometry();
        QList<QPushButton *> shown = box->findChildren<QPushButton *>();
        std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QPushButton *chosen = nullptr;
        for (QPushButton *button : shown) {
            const QString caption = button->text().remove('&');
            buttons << caption;
            buttonAreas << QRect(button->mapToGlobal(QPoint()), button->size());
            if (caption == caption_)
                chosen = button;
        }
        if (key_ != Qt::Key_unknown) {
            QWidget *focus = box->focusWidget();
            QTest::keyClick(focus ? focus : box, key_);
            answered = !box->isVisible();
            if (!answered)
                giveUp(box, QStringLiteral("the key left the box open"));
        } else if (caption_.isEmpty()) {
            answered = true;
            box->close();
        } else if (chosen) {
            answered = true;
            chosen->click();
        } else {
            giveUp(box, QStringLiteral("no button \"%1\" among: %2").arg(caption_, buttons.join(", ")));
        }
    }

    void giveUp(QMessageBox *box, const QString &why)
    {
        failure = why;
        qWarning("ModalAnswer: %s; the box was closed", qPrintable(why));
        box->reject();
    }

    static const QLabel *textLabel(const QMessageBox &box)
    {
        for (const QLabel *label : box.findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == box.text())
                return label;
        }
        return nullptr;
    }

    static bool holdsText(const QLabel &label)
    {
        const QRect area = label.contentsRect();
        const QRect needed = label.fontMetrics().boundingRect(QRect(0, 0, area.width(), INT_MAX),
                                                              Qt::TextWrapAnywhere, label.text());
        return needed.height() <= area.height() && needed.width() <= area.width();
    }

    static bool scrollsToEnd(const QLabel &label)
    {
        const QWidget *viewport = label.parentWidget();
        const auto *area = viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
        if (!area || area->widget() != &label)
            return false;
        const QScrollBar *bar = area->verticalScrollBar();
        return bar->isVisible() && bar->maximum() == label.height() - viewport->height();
    }

    QString caption_;
    Qt::Key key_ = Qt::Key_unknown;
    QTimer poll_;
};
