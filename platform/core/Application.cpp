#include "Application.h"

#include "CodePage.h"
#include "Exceptions.h"
#include "PlainMessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QThread>

#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <mutex>
#include <random>
#include <unistd.h>

namespace {

using MessageHook = std::function<void(const std::string &)>;

// Process-wide state lives here, in the one shared copy of the core, so that the shell and
// every plug-in see the same title, hook and generator.
struct SharedState
{
    std::mutex mutex;
    std::string title;
    MessageHook hook;
    std::mt19937 random;
};

SharedState &shared()
{
    static SharedState state;
    return state;
}

void showBox(const std::string &text, QMessageBox::Icon icon)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app && QThread::currentThread() != app->thread()) {
        // Widgets live on the GUI thread only; the box appears there, the caller goes on.
        QMetaObject::invokeMethod(
            app, [text, icon] { showBox(text, icon); }, Qt::QueuedConnection);
        return;
    }
    MessageHook hook;
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        hook = shared().hook;
    }
    if (hook) {
        hook(text);
    } else if (app) {
        PlainMessageBox box(icon, FromAnsi(TApplication::Title()), FromAnsi(text));
        box.addButton(QMessageBox::Ok);
        box.exec();
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt takes every outside text as UTF-8, whatever the locale; the C library must agree, or
    // without a locale (LANG unset) X11 gets the window titles' UTF-8 bytes as Latin-1.
    const char *codeset = nl_langinfo(CODESET);
    if (qstricmp(codeset, "UTF-8") != 0 && qstricmp(codeset, "utf8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

void TApplication::SetTitle(const std::string &title)
{
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        shared().title = title;
    }
    // Not the display name: Qt would append that to every window's caption.
}

std::string TApplication::Title()
{
    {
        std::lock_guard<std::mutex> lock(shared().mutex);
        if (!shared().title.empty())
            return shared().title;
    }
    return ToAnsi(QCoreApplication::applicationName());
}

void ShowCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const std::exception &e) {
        ShowException(e);
    } catch (...) {
        showBox("Unknown exception", QMessageBox::Critical);
    }
}

void ShowException(const std::exception &e)
{
    if (dynamic_cast<const EAbort *>(&e))
        return;
    showBox(e.what(), QMessageBox::Critical);
}

std::string AppDir()
{
    QString dir;
    if (QCoreApplication::instance()) {
        dir = QCoreApplication::applicationDirPath();
    } else {
        char path[PATH_MAX];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length > 0)
            dir = QFileInfo(QFile::decodeName(QByteArray(path, length))).absolutePath();
    }
    if (dir.isEmpty())
        dir = QStringLiteral(".");
    return QFile::encodeName(dir).toStdString() + '/';
}

void ProcessMessages()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents();
    // A bare processEvents() leaves deleteLater() objects alive inside a wait loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Sleep(unsigned milliseconds)
{
    QThread::msleep(milliseconds);
}

void ShowMessage(const std::string &text)
{
    showBox(text, QMessageBox::NoIcon);
}

void SetShowMessageHook(std::function<void(const std::string &)> hook)
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().hook = std::move(hook);
}

int ScreenWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int ScreenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void Randomize()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned>(now), static_cast<unsigned>(now >> 32),
                       static_cast<unsigned>(tick)};
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().random.seed(seed);
}

void SetRandSeed(unsigned seed)
{
    std::lock_guard<std::mutex> lock(shared().mutex);
    shared().random.seed(seed);
}

int Random(int n)
{
    if (n == 0)
        return 0;
    const long long range = n > 0 ? n : -static_cast<long long>(n);
    std::uniform_int_distribution<long long> pick(0, range - 1);
    std::lock_guard<std::mutex> lock(shared().mutex);
    return static_cast<int>(pick(shared().random));
}
