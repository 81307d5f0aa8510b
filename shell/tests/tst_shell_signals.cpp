// A logout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP), also with the arithmetic game
// open or a game slow to close: the shell runs its ordinary shutdown and ends with 0, NumLock is
// back as it was and the speech files are gone. On a display that does not answer it still ends
// with 0. The real program runs on an X display (under xvfb-run) with a private sound server, so
// that its texts without a recording are synthesised into files.
#include "FrozenDisplays.h"
#include "NumLock.h"
#include "ProgramDriver.h"
#include "PulseSandbox.h"
#include "XvfbServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

enum Game {
    NoGame,
    Arithmetic,
    SlowToClose, // a game whose window closes only when the test lets it, messages flowing meanwhile
};

// How long the shell lets a shutdown that stopped getting through go on.
constexpr int GraceMs = 2000;

// The arithmetic game's button is the only one, in slot 1; the point lies inside its picture.
constexpr int ButtonX = 24 + 21;
constexpr int ButtonY = 70 + 15;

bool copyTree(const QString &from, const QString &to, const QStringList &leaveOut)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (leaveOut.contains(entry.fileName()))
            continue;
        const QString target = to + "/" + entry.fileName();
        if (entry.isDir() ? !copyTree(entry.filePath(), target, leaveOut)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

class TestShellSignals : public QObject
{
    Q_OBJECT
public:
    explicit TestShellSignals(const PulseSandbox &pulse) : pulse_(pulse) {}

private slots:
    void initTestCase();
    void signalEndsTheShell_data();
    void signalEndsTheShell();
    void ignoredHangupStaysIgnored();
    void signalEndsOnFrozenDisplay_data();
    void signalEndsOnFrozenDisplay();

private:
    QStringList speechFolders() const;
    void launch(QProcess &shell, const QString &program, const QString &display = QString());
    void startShell(QProcess &shell, const QString &program);
    void endWhileGameCloses(QProcess &shell);

    const PulseSandbox &pulse_;
    QTemporaryDir dir_;
    QString program_;
    QString slowGameFolder_; // the test game alone, its close held by the file "hold"
    QString tmp_;
};

void TestShellSignals::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display (run under xvfb-run)");
    if (!pulse_.Running())
        QSKIP(qPrintable(QStringLiteral("no sound device for this test: ") + pulse_.Problem()));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs xdotool (tools/setup.sh installs it)");
    QVERIFY(dir_.isValid());
    // Only the arithmetic game; the greetings and its introduction without a recording, so that
    // they are synthesised.
    const QString folder = dir_.filePath(QStringLiteral("program"));
    QVERIFY(copyTree(qEnvironmentVariable("TUVILA_BIN_DIR"), folder,
                     {QStringLiteral("Banera_2.bpl"), QStringLiteral("Zoopa_2.bpl"),
                      QStringLiteral("Numbra_2.wav"), QStringLiteral("13.wav"), QStringLiteral("14.wav"),
                      QStringLiteral("15.wav")}));
    QVERIFY(QFile::exists(folder + "/Numbra_2.bpl"));
    program_ = folder + "/Tuvilo_2";
    slowGameFolder_ = dir_.filePath(QStringLiteral("slow"));
    QVERIFY(copyTree(folder, slowGameFolder_, {QStringLiteral("Numbra_2.bpl")}));
    QVERIFY(QFile::copy(TEST_PLUGIN_DIR "TestGame_2.bpl", slowGameFolder_ + "/TestGame_2.bpl"));
    QFile settings(slowGameFolder_ + "/testgame.ini");
    QVERIFY(settings.open(QIODevice::WriteOnly) && settings.write("[TestGame_2]\nCloseHeldBy=hold\n") > 0);
    tmp_ = dir_.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp_));
}

QStringList TestShellSignals::speechFolders() const
{
    return QDir(tmp_).entryList({QStringLiteral("Tuvilo_2-*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

void TestShellSignals::signalEndsTheShell_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("game"); // the shutdown is one for every signal: game rows with SIGTERM
    QTest::newRow("SIGTERM, arithmetic game open") << int(SIGTERM) << int(Arithmetic);
    QTest::newRow("SIGTERM, game closing slower than the grace period") << int(SIGTERM) << int(SlowToClose);
    QTest::newRow("SIGINT") << int(SIGINT) << int(NoGame);
    QTest::newRow("SIGHUP") << int(SIGHUP) << int(NoGame);
}

void TestShellSignals::signalEndsTheShell()
{
    QFETCH(int, signal);
    QFETCH(int, game);
    SetNumLock(false);
    // What a failed row before left behind is not this row's.
    QVERIFY(QDir(tmp_).removeRecursively() && QDir().mkpath(tmp_));
    QFile hold(slowGameFolder_ + "/hold");
    QVERIFY(game != SlowToClose || hold.open(QIODevice::WriteOnly));
    QProcess shell;
    startShell(shell, game == SlowToClose ? slowGameFolder_ + "/Tuvilo_2" : program_);
    if (QTest::currentTestFailed())
        return;

    // One click once the window is up; the arithmetic game turns NumLock on when it opens.
    if (game != NoGame) {
        xdotool({QStringLiteral("mousemove"), QString::number(ButtonX), QString::number(ButtonY),
                 QStringLiteral("click"), QStringLiteral("1")});
        if (game == Arithmetic)
            QVERIFY2(waitFor([] { return NumLockState(); }, HangLimitMs),
                     "the arithmetic game did not open in a minute (NumLock stayed off)");
        else
            QVERIFY2(
                waitFor([] { return !visibleWindow(QStringLiteral("^TestGame_2$")).isEmpty(); }, HangLimitMs),
                "the test game did not open in a minute");
        QVERIFY2(waitFor([this] { return !speechFolders().isEmpty(); }, HangLimitMs),
                 "no speech was synthesised in a minute");
    }
    QCOMPARE(shell.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(shell.processId()), signal);
    if (game == SlowToClose)
        endWhileGameCloses(shell);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(shell.waitForFinished(HangLimitMs), "the shell did not end within a minute of the signal");
    QVERIFY2(shell.exitStatus() == QProcess::NormalExit,
             "the signal killed the shell instead of shutting it down");
    QCOMPARE(shell.exitCode(), 0);
    QVERIFY2(!NumLockState(), "NumLock was left on");
    QVERIFY2(speechFolders().isEmpty(), qPrintable("left behind: " + speechFolders().join(' ')));
}

// Started under nohup, the shell outlives its terminal: it keeps SIGHUP ignored and still ends
// through its shutdown on SIGTERM.
void TestShellSignals::ignoredHangupStaysIgnored()
{
    QProcess shell;
    shell.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
    startShell(shell, program_);
    if (QTest::currentTestFailed())
        return;
    // The window is up, so the handlers are in place.
    const qint64 pid = shell.processId();
    QVERIFY2(inSignalMask(pid, "SigCgt", SIGTERM), "SIGTERM is not caught");
    QVERIFY2(inSignalMask(pid, "SigIgn", SIGHUP), "the ignored SIGHUP was taken over");

    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QVERIFY2(shell.waitForFinished(HangLimitMs), "the shell did not end within a minute of the signal");
    QVERIFY(shell.exitStatus() == QProcess::NormalExit);
    QCOMPARE(shell.exitCode(), 0);
}

// The shutdown asks the game to close and handles messages until it has: for longer than the
// grace period here, which is no reason to cut it.
void TestShellSignals::endWhileGameCloses(QProcess &shell)
{
    const QString log = slowGameFolder_ + "/testgame.log";
    const bool asked = waitFor(
        [&] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("_ClosePackForm");
        },
        HangLimitMs);
    if (asked)
        QTest::qWait(2 * GraceMs); // a lower bound: more time only makes a cut likelier
    const bool ran = shell.state() == QProcess::Running;
    QVERIFY(QFile::remove(slowGameFolder_ + "/hold"));
    QVERIFY2(asked, "the shutdown did not ask the game to close in a minute");
    QVERIFY2(ran, "the shell ended while its game was closing");
}

void TestShellSignals::launch(QProcess &shell, const QString &program, const QString &display)
{
    QProcessEnvironment env = pulse_.Environment();
    env.insert(QStringLiteral("TMPDIR"), tmp_);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    shell.setProcessEnvironment(env);
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.start(program, {});
    QVERIFY(shell.waitForStarted());
}

// Starts the real program and waits until its window shows.
void TestShellSignals::startShell(QProcess &shell, const QString &program)
{
    launch(shell, program);
    QVERIFY2(waitFor([] { return !visibleWindow(QStringLiteral("^Tuvila II$")).isEmpty(); }, HangLimitMs),
             "the shell's window did not show in a minute");
}

void TestShellSignals::signalEndsOnFrozenDisplay_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("windowUp");
    QTest::newRow("SIGTERM, connection never answered") << int(SIGTERM) << false;
    QTest::newRow("SIGINT, connection never answered") << int(SIGINT) << false;
    QTest::newRow("SIGHUP, connection never answered") << int(SIGHUP) << false;
    QTest::newRow("SIGTERM, display stopped under the window") << int(SIGTERM) << true;
}

// Held by a display that does not answer, before the window exists or under it, the shell still
// ends with 0 on a signal.
void TestShellSignals::signalEndsOnFrozenDisplay()
{
    QFETCH(int, signal);
    QFETCH(bool, windowUp);
    XvfbServer server;
    std::unique_ptr<SilentDisplay> silent;
    QProcess shell;
    if (windowUp) {
        const QString notStarted = server.Start({"-screen", "0", "1280x1024x24"}, HangLimitMs);
        QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
        const OnDisplay onServer(server.Display());
        startShell(shell, program_);
        if (QTest::currentTestFailed())
            return;
        server.Freeze();
    } else {
        silent = std::make_unique<SilentDisplay>();
        QVERIFY2(!silent->Name().isEmpty(), "no free display number for a display that does not answer");
        launch(shell, program_, silent->Name());
        QVERIFY2(waitFor([&] { return silent->Connected(); }, HangLimitMs),
                 "the shell did not connect to the display in a minute");
    }
    ::kill(static_cast<pid_t>(shell.processId()), signal);
    QVERIFY2(shell.waitForFinished(HangLimitMs), "the shell did not end within a minute of the signal");
    QVERIFY2(shell.exitStatus() == QProcess::NormalExit, "the signal killed the shell");
    QCOMPARE(shell.exitCode(), 0);
    const QString leftBehind = server.Stop();
    QVERIFY2(leftBehind.isEmpty(), qPrintable(leftBehind));
}

int main(int argc, char *argv[])
{
    PulseSandbox pulse;
    QGuiApplication app(argc, argv);
    TestShellSignals test(pulse);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_signals.moc"
