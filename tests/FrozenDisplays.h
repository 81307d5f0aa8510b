#pragma once
// A display that takes the connection and never answers, for a program that must still end on a
// signal. It leaves no socket or lock file behind. (One that stops answering once the program's
// windows are up: a frozen XvfbServer.)
#include <QFile>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Listens on a free display number in the abstract socket namespace, which clients try first and
// which leaves nothing in /tmp/.X11-unix. The number is reserved by its lock file, as X servers do,
// so that no server starting meanwhile takes it.
class SilentDisplay
{
public:
    SilentDisplay()
    {
        for (int number = 500; number < 600 && name_.isEmpty(); ++number) {
            if (reserve(number) && !listenOn(number))
                release();
        }
    }
    ~SilentDisplay()
    {
        for (const int fd : {accepted_, listening_}) {
            if (fd >= 0)
                ::close(fd);
        }
        release();
    }
    SilentDisplay(const SilentDisplay &) = delete;
    SilentDisplay &operator=(const SilentDisplay &) = delete;

    QString Name() const { return name_; } // empty when no number was free

    // Whether a client has connected; its connection stays open and unanswered.
    bool Connected()
    {
        if (accepted_ < 0 && listening_ >= 0)
            accepted_ = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        return accepted_ >= 0;
    }

private:
    bool reserve(int number)
    {
        const QByteArray lock = QStringLiteral("/tmp/.X%1-lock").arg(number).toLocal8Bit();
        const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
        if (fd < 0)
            return false;
        const QByteArray pid = QByteArray::number(::getpid()).rightJustified(10) + '\n';
        const bool written = ::write(fd, pid.constData(), pid.size()) == pid.size();
        ::close(fd);
        lock_ = lock;
        if (!written)
            release();
        return written;
    }

    void release()
    {
        if (!lock_.isEmpty())
            ::unlink(lock_.constData());
        lock_.clear();
    }

    bool listenOn(int number)
    {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (QFile::exists(QString::fromLatin1(path)))
            return false; // a server without a lock file
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.constData(), path.size()); // sun_path[0] = 0: abstract
        const socklen_t length = offsetof(sockaddr_un, sun_path) + 1 + path.size();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(fd, 4) != 0) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        listening_ = fd;
        name_ = QStringLiteral(":%1").arg(number);
        return true;
    }

    QByteArray lock_;
    int listening_ = -1;
    int accepted_ = -1;
    QString name_;
};
