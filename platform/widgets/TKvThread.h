#pragma once
// A worker thread owned by a window. The body (OnExecute) runs on its own thread and hands every
// step that touches the window to the GUI thread with Synchronize; OnTerminate runs on the GUI
// thread once the body has returned.
//
// Rules for the owner:
// - The body polls Terminated() and returns soon after Terminate().
// - WaitFor() on the GUI thread runs the worker's pending Synchronize calls while it waits, so a
//   worker blocked in Synchronize can still finish.
// - The destructor requests termination and waits for the worker, but it runs no further
//   Synchronize call: from then on Synchronize returns at once without running its method (the
//   window it would touch is being destroyed). A window whose body uses its own members should
//   therefore call Terminate() and WaitFor() early in its destructor, before the members go.
// - An exception thrown by a synchronised method is raised again in the worker, inside Synchronize.
#include "WidgetsExport.h"
#include <QObject>
#include <functional>
#include <memory>

class TUVILA_WIDGETS_EXPORT TKvThread : public QObject
{
    Q_OBJECT
public:
    explicit TKvThread(QObject *owner = nullptr);
    ~TKvThread() override;

    std::function<void(TKvThread *thread)> OnExecute; // the worker body
    std::function<void()> OnTerminate;                // GUI thread, after the body returned

    // Starts the worker; does nothing while it still runs.
    void Start();
    // Asks the worker to stop and returns at once.
    void Terminate();
    bool Terminated() const;
    // True from Start until the body has returned.
    bool Running() const;
    // Runs method on the GUI thread while the calling worker waits; on the GUI thread it runs at once.
    void Synchronize(const std::function<void()> &method);
    // Blocks until the worker has ended.
    void WaitFor();

private:
    struct Shared;
    void join();

    std::shared_ptr<Shared> d;
};
