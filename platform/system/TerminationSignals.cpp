#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int HeartbeatMs = 250;

int pipeEnds[2] = {-1, -1}; // written by the handler, read by the GUI thread
unsigned graceSeconds = 0;  // 0: no deadline
volatile sig_atomic_t deadlineArmed = 0;
volatile sig_atomic_t writing = 0; // writes in progress
volatile sig_atomic_t changesPending = 0;
char lostMessage[160] = {}; // made with the deadline, so that its handler only writes it

struct sigaction previousActions[std::size(Signals)];
bool previousKnown = false; // the actions from before our first handler, not our own

void endAtOnce(int)
{
    _exit(0);
}

void armDeadline()
{
    alarm(graceSeconds);
}

void onDeadline(int)
{
    if (writing) {
        armDeadline();
        return;
    }
    if (changesPending) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, lostMessage, std::strlen(lostMessage));
        _exit(1);
    }
    _exit(0);
}

void onSignal(int number)
{
    const int saved = errno;
    // Counted from here: the GUI thread may be stuck where it never reads the pipe.
    if (graceSeconds > 0 && !deadlineArmed) {
        deadlineArmed = 1;
        armDeadline();
    }
    const char byte = static_cast<char>(number);
    // Async-signal-safe; a full pipe already holds a request, so a lost byte loses nothing.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[0], &byte, 1);
    errno = saved;
}

void installHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i) {
        struct sigaction current;
        sigaction(Signals[i], nullptr, &current);
        if (!previousKnown)
            previousActions[i] = current;
        // A signal ignored from the start stays ignored: nohup asks the program to outlive its
        // terminal.
        if (current.sa_handler != SIG_IGN)
            sigaction(Signals[i], &action, nullptr);
    }
    previousKnown = true;
}

void restoreActions()
{
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previousActions[i], nullptr);
    previousKnown = false;
}

} // namespace

void TerminationSignals::EndAtOnceUntilHandled()
{
    installHandler(endAtOnce);
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal, unsigned grace)
    : onSignal_(std::move(onSignal))
{
    graceSeconds = grace;
    deadlineArmed = 0;
    std::snprintf(lostMessage, sizeof lostMessage,
                  "%s: ended by a signal before its changes were saved; they are lost\n",
                  program_invocation_short_name);
    if (grace > 0) {
        struct sigaction deadline = {};
        deadline.sa_handler = onDeadline;
        sigemptyset(&deadline.sa_mask);
        deadline.sa_flags = SA_RESTART; // a write it lets go on is not broken off with EINTR
        sigaction(SIGALRM, &deadline, nullptr);
    }
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) == 0) {
        notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
        installHandler(::onSignal);
    } // else the signals keep the action they had
}

// The deadline stays armed.
TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    restoreActions();
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::SetChangesPending(bool pending)
{
    changesPending = pending;
}

TerminationSignals::Writing::Writing()
{
    writing = writing + 1;
}

TerminationSignals::Writing::~Writing()
{
    writing = writing - 1;
}

void TerminationSignals::readSignal()
{
    char bytes[16];
    while (read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    // From now on the deadline keeps its distance as long as the message loop runs, so that a
    // slow shutdown (a loaded machine) is not cut, only one that no longer moves.
    if (graceSeconds > 0 && !heartbeat_) {
        armDeadline();
        heartbeat_ = new QTimer(this);
        connect(heartbeat_, &QTimer::timeout, this, armDeadline);
        heartbeat_->start(HeartbeatMs);
    }
    if (onSignal_)
        onSignal_();
}
