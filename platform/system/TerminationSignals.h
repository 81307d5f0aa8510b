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
class QTimer;

class TUVILA_SYSTEM_EXPORT TerminationSignals : public QObject
{
public:
    // Until the object below exists, a termination signal ends the program at once with status 0.
    // Called first thing in main by a program that has nothing to save before then, so that a
    // signal ends it also while it waits for a display that never answers.
    static void EndAtOnceUntilHandled();

    // With a grace period, a shutdown that stops getting through (the GUI thread stuck on a display
    // that no longer answers) is cut: the program ends with status 0 once its GUI thread has not
    // come round to its timers for that many seconds since the signal, unless a write is in
    // progress. With changes pending, a cut says on stderr that they are lost and ends with
    // status 1. The deadline outlives the object, for a shutdown that hangs on the way out.
    explicit TerminationSignals(std::function<void()> onSignal, unsigned graceSeconds = 0);
    ~TerminationSignals() override; // the actions from before come back

    // Whether the program holds changes that are not yet on disk.
    static void SetChangesPending(bool pending);

    // While one lives, the deadline waits: a write is progress however slowly it goes, and a
    // write cut halfway would lose what the shutdown is there to keep.
    class TUVILA_SYSTEM_EXPORT Writing
    {
    public:
        Writing();
        ~Writing();
        Writing(const Writing &) = delete;
        Writing &operator=(const Writing &) = delete;
    };

private:
    void readSignal();

    QSocketNotifier *notifier_ = nullptr;
    QTimer *heartbeat_ = nullptr; // keeps the deadline away while the shutdown goes on
    std::function<void()> onSignal_;
};
