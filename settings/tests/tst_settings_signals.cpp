// A logout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP) ends the settings program as
// a user's close would, whatever it is doing: an open dictionary editor closes as by its close box
// and writes its pairs, a value still being typed is dropped, the dialog closes as by "Katkesta",
// no question comes up on the way, and the program ends with 0. A write is not cut, however long
// it takes. It ends so also while a display that stopped answering holds it, but with 1 and a line
// on stderr when it could not write a change. The real program runs on an X display (under
// xvfb-run), started without a locale as on a machine where none is set, and is driven with
// xdotool.
#include "ChildWait.h"
#include "FrozenDisplays.h"
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/Xlib.h>
#include <csignal>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace {

const QByteArray Settings = "[Translations]\r\nLanguage=sonad\r\n";
const QByteArray Words = "eesti;saksa\r\nkoer;Hund\r\n";
const QByteArray WordsFromOutside = Words + "kass;Katze\r\n";

enum Scene {
    Idle,
    AtStart,            // the signal while the program is still building its windows
    NewPair,            // the dictionary editor open with a saved new pair and an error box
    EmptiedNumber,      // the spin editor of "Ühe tähe mõtlemisaeg" emptied
    ChangedMeanwhile,   // the editor's question about a dictionary changed by another program
    SavedPair,          // the dictionary editor open with a saved new pair
    LockedDictionary,   // as SavedPair; the write on the signal waits for another writer's lock
    ReadOnlyDictionary, // as SavedPair; the dictionary made read-only meanwhile
};

// Frozen displays: one that never answered, one stopped under the dialog, one stopped under the
// editor holding a new pair while the program waits for it.
enum Freeze { NeverAnswered, UnderDialog, StuckInEditor };

// How long the program lets a close that stopped getting through go on.
constexpr int GraceMs = 2000;

QProcessEnvironment withoutLocale()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : env.keys()) {
        if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANG") ||
            name == QLatin1String("LANGUAGE"))
            env.remove(name);
    }
    return env;
}

int windowCount(const QProcess &program)
{
    const QString windows =
        xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())});
    return windows.isEmpty() ? 0 : windows.count('\n') + 1;
}

// Sends a window manager's message of the WM_PROTOCOLS kind; `display` gets the answer, if any.
void sendProtocol(Display *display, const QString &window, const char *protocol)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, protocol, False));
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(event.xclient.window);
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
}

// As a window manager's close box.
void closeBox(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    sendProtocol(display, window, "WM_DELETE_WINDOW");
    XCloseDisplay(display);
}

// Waits until the program has taken the input sent to it so far: it answers a window manager's
// ping from its event queue, behind that input.
bool inputTaken(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask); // where the answer goes
    sendProtocol(display, window, "_NET_WM_PING");
    const long ping = static_cast<long>(XInternAtom(display, "_NET_WM_PING", False));
    bool answered = false;
    const QDeadlineTimer deadline(HangLimitMs);
    while (!answered && !deadline.hasExpired()) {
        while (!answered && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            answered = event.type == ClientMessage && event.xclient.data.l[0] == ping &&
                       event.xclient.data.l[2] == static_cast<long>(window.toULong());
        }
        QThread::msleep(10);
    }
    XCloseDisplay(display);
    return answered;
}

// Counts the top-level windows that are mapped on the test's display from its making on.
class MappedWindows
{
public:
    MappedWindows() : display_(XOpenDisplay(nullptr))
    {
        if (display_) {
            XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
            XSync(display_, False);
        }
    }
    ~MappedWindows()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    MappedWindows(const MappedWindows &) = delete;
    MappedWindows &operator=(const MappedWindows &) = delete;

    int Count()
    {
        if (!display_)
            return -1;
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                ++count_;
        }
        return count_;
    }

private:
    Display *display_;
    int count_ = 0;
};

// Expects the program to end by itself with the status.
void expectEnd(QProcess &program, int status)
{
    QVERIFY2(program.waitForFinished(HangLimitMs), "the program did not end within a minute of the signal");
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, "the signal killed the program");
    QCOMPARE(program.exitCode(), status);
}

// Sends the signal and expects the program to end by itself with 0.
void expectEndOnSignal(QProcess &program, int signal)
{
    ::kill(static_cast<pid_t>(program.processId()), signal);
    expectEnd(program, 0);
}

// Whether the process's main thread waits for a reply from its display, as on a condition
// variable that Qt's reader thread of the X connection signals; idle, it waits in poll.
bool waitsForDisplay(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> call = file.readAll().split(' ');
    return call.size() > 2 && call[0].toLong() == SYS_futex && call[2] == "0x189"; // FUTEX_WAIT_BITSET
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestSettingsSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display (run under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool (tools/setup.sh installs it)");
        QVERIFY(dir_.isValid());
        // The program itself is copied, so that its folder is this one; its libraries are found
        // beside it.
        const QDir bin(qEnvironmentVariable("TUVILA_BIN_DIR"));
        QVERIFY(QFile::copy(bin.filePath("TuvilaConf_2"), dir_.filePath("TuvilaConf_2")));
        for (const QString &name : bin.entryList({"*.so", "translat.txt", "language.txt"}, QDir::Files))
            QVERIFY(QFile::link(bin.filePath(name), dir_.filePath(name)));
    }

    void signalClosesAsUser_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("scene");
        QTest::newRow("SIGTERM right after the start") << int(SIGTERM) << int(AtStart);
        QTest::newRow("SIGTERM, editor open") << int(SIGTERM) << int(NewPair);
        QTest::newRow("SIGTERM, number emptied") << int(SIGTERM) << int(EmptiedNumber);
        QTest::newRow("SIGTERM, question of a changed dictionary") << int(SIGTERM) << int(ChangedMeanwhile);
        QTest::newRow("SIGTERM, write waiting past the grace period")
            << int(SIGTERM) << int(LockedDictionary);
        QTest::newRow("SIGTERM, dictionary read-only") << int(SIGTERM) << int(ReadOnlyDictionary);
        QTest::newRow("SIGINT") << int(SIGINT) << int(Idle);
        QTest::newRow("SIGHUP") << int(SIGHUP) << int(Idle);
    }

    void signalClosesAsUser()
    {
        QFETCH(int, signal);
        QFETCH(int, scene);
        writeFiles();
        QProcess program;
        // Changes that are not written are said on stderr and in the status.
        const bool losesChanges = scene == ReadOnlyDictionary || scene == ChangedMeanwhile;
        start(program, withoutLocale(),
              losesChanges ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        if (scene == AtStart)
            waitUntilHandling(program);
        else
            act(program, Scene(scene), dictionary());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(program.state(), QProcess::Running);

        MappedWindows mapped;
        if (scene == LockedDictionary) {
            endWhileLocked(program);
        } else if (losesChanges) {
            // No box reports it: the program says so on stderr and in its status.
            if (scene == ReadOnlyDictionary)
                QVERIFY(QFile::setPermissions(dictionary(), QFile::ReadOwner));
            ::kill(static_cast<pid_t>(program.processId()), signal);
            expectEnd(program, 1);
            QFile::setPermissions(dictionary(), QFile::ReadOwner | QFile::WriteOwner);
            const QByteArray errors = program.readAllStandardError();
            const char *reason =
                scene == ReadOnlyDictionary ? "Cannot Create file" : "changed by another program";
            QVERIFY2(errors.contains(reason) && errors.contains("lost") && errors.count("lost") == 1,
                     errors.constData());
        } else {
            expectEndOnSignal(program, signal);
        }
        if (QTest::currentTestFailed())
            return;
        // A question the close dismissed and asked again would flash once per round. Right after
        // the start the dialog may still be on its way up.
        const int opened = mapped.Count();
        if (scene != AtStart)
            QVERIFY2(opened == 0,
                     qPrintable(QStringLiteral("windows opened after the signal: %1").arg(opened)));
        QCOMPARE(contents(ini()), Settings); // as by "Katkesta"
        if (scene == NewPair || scene == LockedDictionary)
            QVERIFY2(contents(dictionary()).contains("tuvi;Taube"), contents(dictionary()).constData());
        else if (scene == ChangedMeanwhile)
            QCOMPARE(contents(dictionary()), WordsFromOutside);
        else
            QCOMPARE(contents(dictionary()), Words);
    }

    // A display that stops answering holds the program in a call that does not return: before the
    // dialog exists in the display check, afterwards wherever the close waits for the display.
    void signalEndsOnFrozenDisplay_data()
    {
        QTest::addColumn<int>("freeze");
        QTest::newRow("SIGTERM, connection never answered") << int(NeverAnswered);
        QTest::newRow("SIGTERM, display stopped under the dialog") << int(UnderDialog);
        QTest::newRow("SIGTERM, stuck on a stopped display with a new pair") << int(StuckInEditor);
    }

    void signalEndsOnFrozenDisplay()
    {
        QFETCH(int, freeze);
        writeFiles();
        XvfbServer server;
        std::unique_ptr<SilentDisplay> silent;
        QString display;
        if (freeze != NeverAnswered) {
            const QString notStarted = server.Start({"-screen", "0", "1280x1024x24"}, HangLimitMs);
            QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
            display = server.Display();
        } else {
            silent = std::make_unique<SilentDisplay>();
            display = silent->Name();
            QVERIFY2(!display.isEmpty(), "no free display number for a display that does not answer");
        }
        QProcessEnvironment env = withoutLocale();
        env.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        start(program, env, QProcess::ForwardedOutputChannel);
        const qint64 pid = program.processId();
        if (freeze == NeverAnswered) {
            QVERIFY2(waitFor([&] { return silent->Connected(); }, HangLimitMs),
                     "the program did not connect to the display in a minute");
        } else {
            const OnDisplay onServer(display);
            if (freeze == UnderDialog)
                QVERIFY2(waitFor([&] { return windowCount(program) > 0; }, HangLimitMs),
                         "the settings dialog did not show in a minute");
            else
                act(program, SavedPair, dictionary());
            if (QTest::currentTestFailed())
                return;
            server.Freeze();
        }
        // The signal comes to a GUI thread that is already held: only the deadline ends it.
        if (freeze == StuckInEditor)
            QVERIFY2(waitFor([&] { return waitsForDisplay(pid); }, HangLimitMs),
                     "the program did not wait for the stopped display in a minute");
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        expectEnd(program, freeze == StuckInEditor ? 1 : 0);
        if (QTest::currentTestFailed())
            return;
        const QByteArray errors = program.readAllStandardError();
        QVERIFY2(errors.contains("lost") == (freeze == StuckInEditor), errors.constData());
        QCOMPARE(contents(ini()), Settings);
        QCOMPARE(contents(dictionary()), Words);
        const QString leftBehind = server.Stop();
        QVERIFY2(leftBehind.isEmpty(), qPrintable(leftBehind));
    }

private:
    QString ini() const { return dir_.filePath("tuvilo_2.ini"); }
    QString dictionary() const { return dir_.filePath("sonad.csv"); }

    void writeFiles()
    {
        QVERIFY(write(ini(), Settings));
        QVERIFY(write(dictionary(), Words));
    }

    void start(QProcess &program, const QProcessEnvironment &env,
               QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
    {
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(channels);
        program.setWorkingDirectory(dir_.path()); // the editor keeps its placement in "./FORM.INI"
        program.start(dir_.filePath("TuvilaConf_2"), {});
        QVERIFY(program.waitForStarted());
    }

    // Returns as soon as the program catches SIGTERM, as it does from the start of main on. A
    // blocked SIGTERM tells nothing: the C library blocks every signal for a moment while it
    // starts a thread.
    void waitUntilHandling(const QProcess &program)
    {
        const qint64 pid = program.processId();
        const QDeadlineTimer deadline(HangLimitMs);
        while (!inSignalMask(pid, "SigCgt", SIGTERM)) {
            QVERIFY2(!deadline.hasExpired(), "the program did not take SIGTERM in hand in a minute");
            QThread::usleep(200);
        }
    }

    void act(const QProcess &program, Scene scene, const QString &dictionary)
    {
        QString dialog;
        QVERIFY2(waitFor([&] { return !(dialog = visibleWindow("^Tuvila II häälestamine")).isEmpty(); },
                         HangLimitMs),
                 "the settings dialog did not show in a minute");
        if (scene == EmptiedNumber) {
            xdotool({"mousemove", "--window", dialog, "166", "104", "click", "1"}); // the value of G2
            xdotool({"key", "ctrl+a", "BackSpace"});
            QVERIFY2(inputTaken(dialog), "the dialog did not answer a ping in a minute");
        }
        if (scene == Idle || scene == EmptiedNumber)
            return;
        QString editor;
        openDictionary(dialog, editor);
        if (QTest::currentTestFailed())
            return;
        addPair(editor, "tuvi", "Taube");
        if (scene == NewPair) {
            // "Uus" and "Salvesta" with empty boxes: the error box that opens shows that the keys
            // before it have been handled.
            addPair(editor, "", "");
            QVERIFY2(waitFor([&] { return windowCount(program) >= 3; }, HangLimitMs),
                     "no error box for the empty pair in a minute");
        } else if (scene == ChangedMeanwhile) {
            QVERIFY(write(dictionary, WordsFromOutside));
            QVERIFY2(inputTaken(editor), "the dictionary editor did not answer a ping in a minute");
            closeBox(editor);
            QVERIFY2(waitFor([&] { return windowCount(program) >= 3; }, HangLimitMs),
                     "no question about the changed dictionary in a minute");
        } else {
            QVERIFY2(inputTaken(editor), "the dictionary editor did not answer a ping in a minute");
        }
    }

    // Another program rewrites the dictionary and holds its lock across the signal for longer
    // than the grace period. The folder takes no new file, so the editor's write waits for that
    // lock: a write that the deadline cut would lose the pair.
    void endWhileLocked(QProcess &program)
    {
        const qint64 pid = program.processId();
        QFile file(dictionary());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(::flock(file.handle(), LOCK_EX) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir_.path()).constData(), 0555) == 0);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        const bool waiting = waitFor([&] { return WaitsForLock(pid); }, HangLimitMs);
        if (waiting)
            QTest::qWait(2 * GraceMs); // a lower bound: more time only makes a cut likelier
        const bool ran = program.state() == QProcess::Running;
        ::flock(file.handle(), LOCK_UN);
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0700);
        QVERIFY2(waiting, "the write on the signal did not wait for the lock in a minute");
        QVERIFY2(ran, "the program ended while its write waited");
        expectEnd(program, 0);
    }

    void openDictionary(const QString &dialog, QString &editor)
    {
        xdotool({"mousemove", "--window", dialog, "345", "416", "click", "1"}); // "Sõnastik"
        QVERIFY2(waitFor([&] { return !(editor = visibleWindow("^Sõnastik")).isEmpty(); }, HangLimitMs),
                 "the dictionary editor did not open in a minute");
        QVERIFY2(waitFor([&] { return xdotool({"getwindowfocus"}) == editor; }, HangLimitMs),
                 "the dictionary editor did not get the keyboard in a minute");
    }

    // Through "Uus" and "Salvesta" (Enter). "Uus" is clicked: its shortcut would press it only a
    // moment later.
    void addPair(const QString &editor, const QString &estonian, const QString &german)
    {
        const QString height =
            xdotool({"getwindowgeometry", "--shell", editor}).section("HEIGHT=", 1).section('\n', 0, 0);
        const QString uusY = QString::number(height.toInt() - 27);
        xdotool({"mousemove", "--window", editor, "200", uusY, "click", "1"});
        if (!estonian.isEmpty())
            xdotool({"type", "--delay", "20", estonian});
        xdotool({"key", "Tab"});
        if (!german.isEmpty())
            xdotool({"type", "--delay", "20", german});
        xdotool({"key", "Return"});
    }

    QTemporaryDir dir_;
};

QTEST_MAIN(TestSettingsSignals)
#include "tst_settings_signals.moc"
