/*
 * Runs a worker body on a std::thread and lets it hand work to the GUI thread. Synchronize queues
 * a SyncCall in Shared, posts runPending to the object's thread, and waits on the condition
 * variable until the call is done or the queue is cancelled. Shared is held by the object, the
 * worker and each posted call, so it lives as long as any of them needs it.
 */
#include "TKvThread.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

struct SyncCall
{
    std::function<void()> method;
    std::exception_ptr error;
    bool done = false;
};

} // namespace

// State shared by the GUI side and the worker; it outlives the TKvThread object if a queued
// hand-over is still being delivered when the object goes.
struct TKvThread::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<SyncCall>> pending;
    bool cancelled = false; // the owner is being destroyed: no more synchronised calls
    std::atomic<bool> terminated{false};
    std::atomic<bool> running{false};
    std::thread worker;

    // GUI thread: runs the calls queued so far.
    void runPending()
    {
        for (;;) {
            std::shared_ptr<SyncCall> call;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (pending.empty())
                    return;
                call = pending.front();
                pending.pop_front();
            }
            try {
                // An exception is stored on the call instead of being thrown here, so the GUI
                // thread carries on and the waiting worker rethrows it.
                call->method();
            } catch (...) {
                call->error = std::current_exception();
            }
            std::lock_guard<std::mutex> lock(mutex);
            // done is set under the mutex, so a worker cannot miss the notification between its
            // check and its wait.
            call->done = true;
            changed.notify_all();
        }
    }

    void cancel()
    {
        std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
        pending.clear();
        changed.notify_all();
    }
};

TKvThread::TKvThread(QObject *owner) : QObject(owner), d(std::make_shared<Shared>()) {}

TKvThread::~TKvThread()
{
    // The order matters: Terminate lets the body see the stop request, cancel wakes a worker
    // blocked in Synchronize, and only then does join wait.
    Terminate();
    d->cancel();
    join();
}

void TKvThread::Start()
{
    if (d->running)
        return;
    // A finished worker must be joined before its std::thread is replaced, because assigning to a
    // joinable std::thread ends the program.
    join();
    d->terminated = false;
    d->running = true;
    // The lambda keeps its own copies of Shared and of OnExecute, so changing OnExecute later
    // leaves this run untouched.
    d->worker = std::thread([this, shared = d, body = OnExecute] {
        try {
            if (body)
                body(this);
        } catch (...) {
            // The body reports its own failures; an escaping one must not end the program.
        }
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            // Clearing running under the mutex and notifying lets a waiting WaitFor loop wake at
            // once.
            shared->running = false;
            shared->changed.notify_all();
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (OnTerminate)
                    OnTerminate();
            },
            Qt::QueuedConnection);
    });
}

void TKvThread::Terminate()
{
    d->terminated = true;
}

bool TKvThread::Terminated() const
{
    return d->terminated;
}

bool TKvThread::Running() const
{
    return d->running;
}

void TKvThread::Synchronize(const std::function<void()> &method)
{
    if (QThread::currentThread() == thread()) {
        method();
        return;
    }
    auto call = std::make_shared<SyncCall>();
    call->method = method;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->cancelled)
            return;
        d->pending.push_back(call);
    }
    QMetaObject::invokeMethod(
        this, [shared = d] { shared->runPending(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(d->mutex);
    d->changed.wait(lock, [&] { return call->done || d->cancelled; });
    if (call->error)
        std::rethrow_exception(call->error);
}

void TKvThread::WaitFor()
{
    if (!d->worker.joinable())
        return;
    // Off the GUI thread, or on the worker itself, WaitFor only joins, and join skips the worker's
    // own thread.
    if (QThread::currentThread() != thread() || std::this_thread::get_id() == d->worker.get_id()) {
        join();
        return;
    }
    std::unique_lock<std::mutex> lock(d->mutex);
    while (d->running) {
        if (!d->pending.empty()) {
            lock.unlock();
            d->runPending();
            lock.lock();
            continue;
        }
        // Synchronize queues calls without notifying, so the 5 ms timeout is what lets this loop
        // find them.
        d->changed.wait_for(lock, std::chrono::milliseconds(5));
    }
    lock.unlock();
    join();
}

void TKvThread::join()
{
    // A thread cannot join itself, so a call made from the worker returns without waiting.
    if (d->worker.joinable() && std::this_thread::get_id() != d->worker.get_id())
        d->worker.join();
}
