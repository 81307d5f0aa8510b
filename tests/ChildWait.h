#pragma once
// Waiting for a forked child of a test with a deadline that only a hang reaches.
#include <QDeadlineTimer>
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
