#pragma once
// Ends a wait for a modal window that nobody answers. Such a window holds the test in its event
// loop until ctest kills it, without a word; a window that stays the active modal one for the
// bound is closed instead, and its text is kept for the test to fail with. Once one was found,
// later ones are given a second only, so that a fault met by every test still ends the program
// within seconds per test.
//
//     ModalWatchdog watchdog_;   // a member of the test class
//     void cleanup() { watchdog_.Check(); }
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>

class ModalWatchdog : public QObject
{
public:
    explicit ModalWatchdog(std::chrono::milliseconds bound = std::chrono::seconds(10)) : bound_(bound)
    {
        connect(&poll_, &QTimer::timeout, this, &ModalWatchdog::check);
        poll_.start(100);
    }

    // Fails the running test, from its cleanup, with what the windows left open said; starts anew.
    void Check()
    {
        const QString found = found_.join('\n');
        found_.clear();
        closed_ = nullptr;
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

private:
    void check()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != watched_) {
            watched_ = modal;
            since_.start();
        }
        const auto bound = tripped_ ? std::chrono::milliseconds(std::chrono::seconds(1)) : bound_;
        if (!modal || since_.elapsed() < bound.count())
            return;
        tripped_ = true;
        if (modal != closed_) {
            closed_ = modal;
            found_ << QStringLiteral("a modal window left open was closed: \"%1\"").arg(textOf(*modal));
            qWarning("%s", qPrintable(found_.last()));
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    static QString textOf(const QWidget &modal)
    {
        if (const auto *box = qobject_cast<const QMessageBox *>(&modal))
            return box->text();
        return modal.windowTitle();
    }

    std::chrono::milliseconds bound_;
    QTimer poll_;
    QPointer<QWidget> watched_;
    QPointer<QWidget> closed_;
    QElapsedTimer since_;
    QStringList found_;
    bool tripped_ = false;
};
