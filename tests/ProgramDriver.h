#pragma once
// Driving a built program on an X display from a test: xdotool, the process's signal sets, and
// waits that give up at a limit, so that a test whose program does not react fails at once and
// says what did not happen.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>

// How long a wait that only guards against a hang gives a program, also on a loaded machine.
constexpr int HangLimitMs = 60000;

// xdotool matches window names and types text through the locale's character set: it gets a
// UTF-8 one whatever the caller has. On the given display, else on that of the test. Its output,
// or an empty text when it fails.
inline QString xdotool(const QStringList &arguments, const QString &display = QString())
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(HangLimitMs);
    return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()).trimmed() : QString();
}

// The first visible window whose name matches the pattern (a regular expression).
inline QString visibleWindow(const QString &pattern)
{
    return xdotool(
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern})
        .section(QLatin1Char('\n'), 0, 0);
}

// Unlike QTRY_*, which waits twice as long again before it fails.
inline bool waitFor(const std::function<bool()> &condition, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Points xdotool and Xlib's default display at another display while it lives, as a session
// started there would; the test's own windows stay where they are.
class OnDisplay
{
public:
    explicit OnDisplay(const QString &display) : previous_(qgetenv("DISPLAY"))
    {
        qputenv("DISPLAY", display.toLocal8Bit());
    }
    ~OnDisplay() { qputenv("DISPLAY", previous_); }
    OnDisplay(const OnDisplay &) = delete;
    OnDisplay &operator=(const OnDisplay &) = delete;

private:
    QByteArray previous_;
};

// A set of signals of the process as the kernel lists it in its status: "SigBlk" (blocked by
// the main thread), "SigCgt" (caught), "SigIgn" (ignored).
inline bool inSignalMask(qint64 pid, const QByteArray &field, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return (line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}
