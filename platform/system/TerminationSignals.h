#pragma once
// SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C in a terminal, a closed terminal) end
// the program through its ordinary shutdown instead of killing it on the spot, which would
// leave NumLock changed and temporary files behind. The signal handler only writes to a pipe;
// the handler given here runs on the GUI thread, from the message loop. A signal the program
// was started with ignored (nohup) stays ignored.
#include "SystemExport.h"

#include <QObject>
#include <functional>

class QSocketNotifier;

class TUVILA_SYSTEM_EXPORT TerminationSignals : public QObject
{
public:
    // Holds the signals back (blocked) until the object below exists; it then handles them once
    // the message loop runs. Called first thing in main, a signal that comes while the windows
    // are still being built waits for them instead of killing the program, and interrupts no
    // system call on the way. Threads started meanwhile keep the signals blocked.
    static void HoldBack();

    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override; // the actions from before come back

private:
    void readSignal();

    QSocketNotifier *notifier_ = nullptr;
    std::function<void()> onSignal_;
};
