#pragma once
// Watching a test's child processes: waiting for one to end with a deadline that only a hang
// reaches, and seeing it wait for a lock.
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/wait.h>

// Waits a minute at the most for the child to end, or with WUNTRACED also to stop. A child that
// does neither is killed and reaped, and false says so.
inline bool WaitForChild(pid_t child, int &status, int options = 0)
{
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(1)) {
        const pid_t done = ::waitpid(child, &status, options | WNOHANG);
        if (done != 0)
            return done == child;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

// Whether /proc/locks shows the process waiting for a lock: a waiter's line has "->" before the
// lock it waits for.
inline bool WaitsForLock(qint64 pid)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[1] == "->" && fields[5].toLongLong() == pid)
            return true;
    }
    return false;
}
