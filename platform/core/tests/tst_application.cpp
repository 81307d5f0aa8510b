/*
 * Tests how the application object reports errors and answers simple queries. Each test gets a
 * hook in `init` that records, instead of showing, every message text and the thread that showed
 * it, and `cleanup` removes the hook. Exceptions are thrown from a `Thrower` object's event
 * handler, so they leave Qt's event delivery rather than the test itself. `main` builds the
 * `TApplication` before any test runs, since every test relies on it.
 */
#include "Application.h"
#include "CodePage.h"
#include "Exceptions.h"

#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>

namespace {

// Throws what its test asks for from its event handler.
class Thrower : public QObject
{
public:
    // Set by each test before an event reaches the object; it runs on the thread the object lives
    // in.
    std::function<void()> action;

protected:
    // Only `QEvent::User` runs the action. Every other event goes to `QObject`, so the object's
    // own work still happens, such as its deferred deletion and its move to another thread.
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        action();
        return true;
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void handlerExceptionIsShown_data();
    void handlerExceptionIsShown();
    void workerThreadExceptionShownOnGuiThread();
    void messageBoxCaptionIsTitle();
    void processMessagesDeletesDeferred();
    void programFolderAndScreen();

private:
    // Parallel lists with one entry per shown message: its text here, and the thread it was shown
    // on in `shownOn_`.
    std::vector<std::string> shown_;
    std::vector<QThread *> shownOn_;
};

void TestApplication::init()
{
    shown_.clear();
    shownOn_.clear();
    SetShowMessageHook([this](const std::string &text) {
        shown_.push_back(text);
        shownOn_.push_back(QThread::currentThread());
    });
}

void TestApplication::cleanup()
{
    SetShowMessageHook(nullptr);
}

void TestApplication::handlerExceptionIsShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("conversion error") << 0 << QStringList{"'?' is not a valid integer value"};
    QTest::newRow("write error") << 1 << QStringList{"Unable to write to /x/tuvilo_2.ini"};
    QTest::newRow("silent abort") << 2 << QStringList{};
    QTest::newRow("standard exception") << 3 << QStringList{"plain"};
    QTest::newRow("not an exception class") << 4 << QStringList{"Unknown exception"};
}

void TestApplication::handlerExceptionIsShown()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    // `Abort` throws, so case 2 never falls through to case 3. The rows expect no text for it and
    // "Unknown exception" for a thrown `int`.
    Thrower thrower;
    thrower.action = [kind] {
        switch (kind) {
        case 0:
            StrToInt("?");
            break;
        case 1:
            throw EIniFileException("Unable to write to /x/tuvilo_2.ini");
        case 2:
            Abort();
        case 3:
            throw std::runtime_error("plain");
        default:
            throw 42;
        }
    };
    QEvent first(QEvent::User);
    // `sendEvent` delivers the event at once, so whatever the throw shows is recorded before the
    // checks below.
    QCoreApplication::sendEvent(&thrower, &first);

    // The program goes on: the next event is handled as usual.
    bool handledAfter = false;
    thrower.action = [&handledAfter] { handledAfter = true; };
    // A posted event is only delivered once `processEvents` runs the loop. If it still arrives,
    // the earlier throw did not stop event handling.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QVERIFY(handledAfter);

    QStringList shown;
    for (const std::string &text : shown_)
        shown << QString::fromStdString(text);
    QCOMPARE(shown, expected);
}

void TestApplication::workerThreadExceptionShownOnGuiThread()
{
    QThread worker;
    worker.start();
    auto *thrower = new Thrower;
    thrower->action = [] { throw Exception("from the worker"); };
    thrower->moveToThread(&worker);
    QCoreApplication::postEvent(thrower, new QEvent(QEvent::User));
    // `QTRY_COMPARE` keeps running this thread's event loop until the message arrives or the wait
    // times out. The worker's exception is shown on this thread, not on the worker.
    QTRY_COMPARE(shown_.size(), size_t(1));
    QCOMPARE(shown_.front(), std::string("from the worker"));
    QCOMPARE(shownOn_.front(), QThread::currentThread());
    thrower->deleteLater();
    worker.quit();
    worker.wait();
}

void TestApplication::messageBoxCaptionIsTitle()
{
    // Without the hook a real message box opens, and `ShowMessage` does not return until that box
    // is closed.
    SetShowMessageHook(nullptr);
    TApplication::SetTitle("Tuvila \xF5pib");
    QCOMPARE(TApplication::Title(), std::string("Tuvila \xF5pib"));
    // No display name: Qt would append it to the caption of every window ("Sõnastik — Tuvila õpib").
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    QString caption, text;
    // The zero timer fires inside the box's own event loop. It records the caption and text, then
    // accepts the box so that `ShowMessage` returns.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                caption = box->windowTitle();
                text = box->text();
                box->accept();
            }
        }
    });
    ShowMessage("Valige v\xE4hemalt \xFCks kasutatav tehe");
    QCOMPARE(caption, QString::fromUtf8("Tuvila õpib"));
    QCOMPARE(text, QString::fromUtf8("Valige vähemalt üks kasutatav tehe"));
}

void TestApplication::processMessagesDeletesDeferred()
{
    // `QPointer` becomes null once the object is deleted. The check passes only if
    // `ProcessMessages` handled the deferred deletion.
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    ProcessMessages();
    QVERIFY(doomed.isNull());
}

void TestApplication::programFolderAndScreen()
{
    const std::string dir = AppDir();
    QCOMPARE(dir.back(), '/');
    QCOMPARE(QString::fromStdString(dir), QCoreApplication::applicationDirPath() + '/');
    QVERIFY(ScreenWidth() > 0 && ScreenHeight() > 0);
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
