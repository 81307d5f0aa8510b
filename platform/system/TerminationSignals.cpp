#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
int pipeEnds[2] = {-1, -1}; // written by the handler, read by the GUI thread
bool heldBack = false;      // blocked by HoldBack until the handler is in place
sigset_t blockedHere;       // of those, the ones that were not blocked already

void onSignal(int number)
{
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // Async-signal-safe; a full pipe already holds a request, so a lost byte loses nothing.
    [[maybe_unused]] const ssize_t written = write(pipeEnds[0], &byte, 1);
    errno = saved;
}

struct sigaction previousActions[std::size(Signals)];

void installHandler()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Signals); ++i) {
        sigaction(Signals[i], nullptr, &previousActions[i]);
        // A signal ignored from the start stays ignored: nohup asks the program to outlive its
        // terminal.
        if (previousActions[i].sa_handler != SIG_IGN)
            sigaction(Signals[i], &action, nullptr);
    }
}

void restoreActions()
{
    for (size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &previousActions[i], nullptr);
}

} // namespace

void TerminationSignals::HoldBack()
{
    if (heldBack)
        return;
    heldBack = true;
    sigset_t wanted;
    sigset_t before;
    sigemptyset(&wanted);
    for (const int number : Signals)
        sigaddset(&wanted, number);
    pthread_sigmask(SIG_BLOCK, &wanted, &before);
    sigemptyset(&blockedHere);
    for (const int number : Signals) {
        if (!sigismember(&before, number))
            sigaddset(&blockedHere, number);
    }
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pipeEnds) == 0) {
        notifier_ = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
        installHandler();
    } // else the signals keep their default action
    // A signal held back since the start arrives now and waits in the pipe for the message loop.
    if (heldBack)
        pthread_sigmask(SIG_UNBLOCK, &blockedHere, nullptr);
    heldBack = false;
}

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

void TerminationSignals::readSignal()
{
    char bytes[16];
    while (read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    if (onSignal_)
        onSignal_();
}
