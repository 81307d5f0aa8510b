/*
 * Tests TKvThread, whose worker runs the OnExecute body and then delivers OnTerminate on the GUI
 * thread once Running is false. Synchronize hands a call to the GUI thread and blocks the worker
 * until it has run, passing any exception back to the worker. Terminate only raises the Terminated
 * flag. WaitFor serves pending hand-overs while it waits, and deleting the object ends a worker
 * that is busy handing over.
 */
#include "TKvThread.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <stdexcept>

class TestKvThread : public QObject
{
    Q_OBJECT

private slots:
    void runningAndTerminateEventFollowTheBody()
    {
        TKvThread thread;
        std::atomic<bool> release{false};
        std::atomic<bool> bodyDone{false};
        // This starts as true, so only the handler setting it proves that Running was false inside
        // OnTerminate.
        bool runningInTerminate = true;
        QThread *terminateThread = nullptr;
        int terminates = 0;
        thread.OnExecute = [&](TKvThread *) {
            while (!release)
                QThread::msleep(1);
            bodyDone = true;
        };
        thread.OnTerminate = [&] {
            ++terminates;
            runningInTerminate = thread.Running();
            terminateThread = QThread::currentThread();
            QVERIFY(bodyDone);
        };

        thread.Start();
        QVERIFY(thread.Running());
        // The body is still spinning on release, so the thread must stay Running and no terminate
        // event may have come yet.
        QTest::qWait(20);
        QVERIFY(thread.Running());
        QCOMPARE(terminates, 0);

        release = true;
        // QTRY_COMPARE spins the event loop, which lets the terminate event reach this thread.
        QTRY_COMPARE(terminates, 1);
        QVERIFY(!thread.Running());
        QVERIFY(!runningInTerminate);
        QCOMPARE(terminateThread, QThread::currentThread());
    }

    void synchronizeRunsOnGuiThreadWhileWorkerWaits()
    {
        TKvThread thread;
        QStringList steps;
        QThread *syncThread = nullptr;
        QString caught;
        thread.OnExecute = [&](TKvThread *self) {
            self->Synchronize([&] {
                syncThread = QThread::currentThread();
                QThread::msleep(30);
                steps << "sync";
            });
            steps << "after"; // the worker went on only once the method had run
            try {
                // The exception is thrown on the GUI thread but must reach this catch on the
                // worker.
                self->Synchronize([] { throw std::runtime_error("boom"); });
            } catch (const std::runtime_error &e) {
                caught = e.what();
            }
        };
        bool ended = false;
        thread.OnTerminate = [&] { ended = true; };

        thread.Start();
        QTRY_VERIFY(ended);
        QCOMPARE(steps, QStringList({"sync", "after"}));
        QCOMPARE(syncThread, QThread::currentThread());
        QCOMPARE(caught, QString("boom"));

        int direct = 0;
        thread.Synchronize([&] { ++direct; }); // on the GUI thread itself: at once
        QCOMPARE(direct, 1);
    }

    // The body's way out waits for the test, which lets it go only after Terminate returned: a
    // Terminate that waited for the body would find it still running after its own bound.
    void terminateDoesNotWait()
    {
        TKvThread thread;
        std::atomic<bool> release{false};
        std::atomic<bool> bodyReturned{false};
        thread.OnExecute = [&](TKvThread *self) {
            while (!self->Terminated())
                QThread::msleep(1);
            // The ten-second bound lets the body end even if the test never sets release.
            QDeadlineTimer bound(10000);
            while (!release && !bound.hasExpired())
                QThread::msleep(1);
            bodyReturned = true;
        };
        thread.Start();

        thread.Terminate();
        // This is checked straight after Terminate returns, while the body is still held by
        // release.
        QVERIFY2(!bodyReturned, "Terminate waited for the worker's body");
        QVERIFY(thread.Terminated());
        QVERIFY(thread.Running());
        release = true;
        QTRY_VERIFY(!thread.Running());
    }

    void waitForLetsPendingSynchronizeThrough()
    {
        TKvThread thread;
        int calls = 0;
        thread.OnExecute = [&](TKvThread *self) {
            while (!self->Terminated())
                self->Synchronize([&] {
                    // The third call sets Terminated, so the loop stops after exactly three
                    // hand-overs.
                    if (++calls == 3)
                        self->Terminate();
                });
        };
        thread.Start();
        thread.WaitFor(); // no event loop runs here: WaitFor itself must serve the calls
        QVERIFY(!thread.Running());
        QCOMPARE(calls, 3);
    }

    void destroyingDuringSynchronizeLoopDoesNotHang()
    {
        // The thread is made on the heap so that its destruction can be timed on its own.
        auto *thread = new TKvThread;
        std::atomic<int> calls{0};
        std::atomic<bool> bodyReturned{false};
        thread->OnExecute = [&](TKvThread *self) {
            while (!self->Terminated())
                self->Synchronize([&] { ++calls; });
            bodyReturned = true;
        };
        thread->Start();
        // QTRY_VERIFY runs the event loop, which serves the worker's Synchronize calls until more
        // than five have run.
        QTRY_VERIFY(calls > 5);

        QElapsedTimer clock;
        clock.start();
        delete thread;
        // The destructor must end the loop quickly, and the body must have returned by the time it
        // finishes.
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(bodyReturned);

        const int afterDelete = calls;
        QTest::qWait(20); // a hand-over still queued must not run
        QCOMPARE(int(calls), afterDelete);
    }
};

QTEST_MAIN(TestKvThread)
#include "tst_kvthread.moc"
