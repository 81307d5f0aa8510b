#pragma once
// Answers the next modal message box as a user would: clicks the button with the given caption
// (without its "&"), or closes the box by its close box when the caption is empty. Records what
// the box showed, buttons from left to right.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(QString caption) : caption_(std::move(caption))
    {
        connect(&poll_, &QTimer::timeout, this, &ModalAnswer::answer);
        poll_.start(5);
    }

    bool answered = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll_.stop();
        answered = true;
        text = box->text();
        icon = box->icon();
        QList<QPushButton *> shown = box->findChildren<QPushButton *>();
        std::sort(shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QPushButton *chosen = nullptr;
        for (QPushButton *button : shown) {
            const QString caption = button->text().remove('&');
            buttons << caption;
            if (caption == caption_)
                chosen = button;
        }
        if (caption_.isEmpty())
            box->close();
        else if (chosen)
            chosen->click();
    }

    QString caption_;
    QTimer poll_;
};
