#include "PulseSandbox.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

namespace {
// Starting takes well under a second; a loaded machine may need more.
constexpr int StartLimitMs = 20000;
} // namespace

PulseSandbox::PulseSandbox() : dir_(QStringLiteral("/tmp/tuvila-pulse-XXXXXX"))
{
    if (!start()) {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
        qWarning("PulseSandbox: %s", problem_.constData());
    }
}

PulseSandbox::~PulseSandbox()
{
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
}

// The socket path must stay short (108 bytes), hence a folder right under /tmp.
bool PulseSandbox::start()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty()) {
        problem_ = "pulseaudio is not installed (tools/setup.sh installs it)";
        return false;
    }
    if (!dir_.isValid()) {
        problem_ = "no temporary folder for the sound server";
        return false;
    }
    const QString socket = dir_.filePath(QStringLiteral("native"));
    server_ = QStringLiteral("unix:") + socket;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env.insert(QStringLiteral("HOME"), dir_.path()); // its cookie and state files
    env.remove(QStringLiteral("XDG_CONFIG_HOME")); // or they go to the caller's
    env.remove(QStringLiteral("PULSE_SERVER"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    daemon_.setProcessEnvironment(env);
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.setStandardOutputFile(dir_.filePath(QStringLiteral("log")));
    // A test that crashes must not leave its server behind.
    daemon_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -n: none of the machine's own modules, so nothing reaches real hardware.
    daemon_.start(pulseaudio,
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--log-target=stderr"),
                   QStringLiteral("--load=module-null-sink sink_name=tuvila_null"),
                   QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!daemon_.waitForStarted(5000)) {
        problem_ = "pulseaudio did not start: " + daemon_.errorString().toUtf8();
        return false;
    }
    const QDeadlineTimer deadline(StartLimitMs);
    while (!answers()) {
        if (daemon_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            QFile log(dir_.filePath(QStringLiteral("log")));
            log.open(QIODevice::ReadOnly);
            problem_ = "pulseaudio did not come up: " + log.readAll().right(600);
            return false;
        }
        QThread::msleep(50);
    }
    qputenv("PULSE_SERVER", server_.toUtf8());
    qputenv("PULSE_COOKIE", cookie().toUtf8());
    return true;
}

bool PulseSandbox::answers() const
{
    if (!QFile::exists(server_.mid(5)))
        return false;
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pactl.isEmpty())
        return true; // the socket is there; the client library will wait for the rest
    QProcess info;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULSE_SERVER"), server_);
    env.insert(QStringLiteral("PULSE_COOKIE"), cookie());
    info.setProcessEnvironment(env);
    info.start(pactl, {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    if (!info.waitForFinished(5000)) {
        info.kill();
        info.waitForFinished();
        return false;
    }
    return info.exitCode() == 0 && info.readAllStandardOutput().contains("tuvila_null");
}

QProcessEnvironment PulseSandbox::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (Running()) {
        env.insert(QStringLiteral("PULSE_SERVER"), server_);
        env.insert(QStringLiteral("PULSE_COOKIE"), cookie());
    }
    return env;
}

// A client without a cookie of its own writes one into the caller's home; the server's will do.
QString PulseSandbox::cookie() const
{
    return dir_.filePath(QStringLiteral(".config/pulse/cookie"));
}
