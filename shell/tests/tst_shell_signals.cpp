// A logout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP), also with the arithmetic game
// open: the shell runs its ordinary shutdown and ends with 0, NumLock is back as it was and
// the speech files are gone. The real program runs on an X display (under xvfb-run) with a
// private sound server, so that its texts without a recording are synthesised into files.
#include "NumLock.h"
#include "ProgramDriver.h"
#include "PulseSandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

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

private:
    QStringList speechFolders() const;
    void startShell(QProcess &shell);

    const PulseSandbox &pulse_;
    QTemporaryDir dir_;
    QString program_;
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
    QTest::addColumn<bool>("openGame"); // the shutdown is one for every signal: one game row
    QTest::newRow("SIGTERM, arithmetic game open") << int(SIGTERM) << true;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
}

void TestShellSignals::signalEndsTheShell()
{
    QFETCH(int, signal);
    QFETCH(bool, openGame);
    SetNumLock(false);
    QProcess shell;
    startShell(shell);
    if (QTest::currentTestFailed())
        return;

    // One click once the window is up; the game turns NumLock on when it opens.
    if (openGame) {
        xdotool({QStringLiteral("mousemove"), QString::number(ButtonX), QString::number(ButtonY),
                 QStringLiteral("click"), QStringLiteral("1")});
        QVERIFY2(waitFor([] { return NumLockState(); }, HangLimitMs),
                 "the arithmetic game did not open in a minute (NumLock stayed off)");
        QVERIFY2(waitFor([this] { return !speechFolders().isEmpty(); }, HangLimitMs),
                 "no speech was synthesised in a minute");
    }
    QCOMPARE(shell.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(shell.processId()), signal);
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
    startShell(shell);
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

// Starts the real program and waits until its window shows.
void TestShellSignals::startShell(QProcess &shell)
{
    QProcessEnvironment env = pulse_.Environment();
    env.insert(QStringLiteral("TMPDIR"), tmp_);
    shell.setProcessEnvironment(env);
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.start(program_, {});
    QVERIFY(shell.waitForStarted());
    QVERIFY2(waitFor([] { return !visibleWindow(QStringLiteral("^Tuvila II$")).isEmpty(); }, HangLimitMs),
             "the shell's window did not show in a minute");
}

int main(int argc, char *argv[])
{
    PulseSandbox pulse;
    QGuiApplication app(argc, argv);
    TestShellSignals test(pulse);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_signals.moc"
