#pragma once
// An Xvfb of the test's own, on the first free display number. It is ended as a session ends it,
// with SIGTERM, on which it removes its socket: a killed server leaves the socket behind, and
// another user's server on that number then cannot listen.
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class XvfbServer
{
public:
    XvfbServer() = default;
    ~XvfbServer() { Stop(); }
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // Empty when the server runs, otherwise why it does not.
    QString Start(const QStringList &options, int limitMs)
    {
        server_.start(QStringLiteral("Xvfb"), QStringList{"-displayfd", "1", "-nolisten", "tcp"} + options);
        // The number comes on standard output once the server listens.
        const QDeadlineTimer deadline(limitMs);
        while (!server_.canReadLine() && server_.waitForReadyRead(int(deadline.remainingTime()))) {
        }
        if (!server_.canReadLine())
            return QStringLiteral("Xvfb did not start within %1 s").arg(limitMs / 1000);
        number_ = QString::fromLatin1(server_.readLine()).trimmed();
        return {};
    }

    QString Display() const { return ':' + number_; }

    // Stopped, the server still takes connections but answers nothing.
    void Freeze() { ::kill(static_cast<pid_t>(server_.processId()), SIGSTOP); }

    // Connections made by the process `pid`, when the server was started with "-audit 2".
    int ConnectionsFrom(qint64 pid)
    {
        log_ += server_.readAllStandardError();
        return log_.count(" pid=" + QByteArray::number(pid) + " )");
    }

    // Resumes the server if it was frozen and ends it. Empty when nothing is left, otherwise what.
    QString Stop()
    {
        if (number_.isEmpty())
            return {};
        if (server_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(server_.processId()), SIGCONT);
            server_.terminate();
            if (!server_.waitForFinished(60000))
                return QStringLiteral("Xvfb did not end within a minute of SIGTERM");
        }
        const QString socket = "/tmp/.X11-unix/X" + number_;
        number_.clear();
        return isDeadSocket(socket) ? "Xvfb left " + socket + " behind" : QString();
    }

private:
    // A socket file that refuses connections has no server behind it. (One that takes them belongs
    // to a server that has taken the number since.)
    static bool isDeadSocket(const QString &path)
    {
        if (!QFileInfo::exists(path))
            return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool refused = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 &&
                             errno == ECONNREFUSED;
        ::close(fd);
        return refused;
    }

    QProcess server_;
    QString number_;
    QByteArray log_;
};
