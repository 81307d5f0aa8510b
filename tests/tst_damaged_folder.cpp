// The shell started on a damaged program folder: a package cut short or empty, and a FIFO or a
// folder in place of a package, the settings file, a language file or a character file. The
// shell neither crashes nor waits: it starts with the intact game and closes.
#include "ShellFixture.h"

#include "TKvShapedButton.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// A step that blocks the GUI thread (a read waiting on a FIFO, a wait that never ends) cannot
// fail the test from there: this guard, on a thread of its own, ends the test program naming
// the step when the step has not ended within the bound.
class StepGuard
{
public:
    StepGuard(const char *step, std::chrono::seconds bound)
        : thread_([this, step, bound] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, bound, [this] { return done_; }))
                  qFatal("%s did not end within %lld s", step, static_cast<long long>(bound.count()));
          })
    {
    }

    ~StepGuard()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_; // last: it uses the members above
};

constexpr auto StepBound = 10s;

} // namespace

class TestDamagedFolder : public QObject
{
    Q_OBJECT
    QPointer<Main::TForm1> form_;

    static QString testGame() { return QStringLiteral(TEST_PLUGIN_DIR "TestGame_2.bpl"); }

    // Puts the damaged `name` into the folder: "fifo", "folder", or the test game cut to
    // `percent` % of its size (0: empty).
    static bool damage(const ShellFolder &folder, const QString &name, const QString &kind, int percent)
    {
        const QString path = folder.FilePath(name);
        QFile::remove(path);
        if (kind == "fifo")
            return mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
        if (kind == "folder")
            return QDir().mkdir(path);
        QFile game(testGame());
        if (!game.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = game.readAll();
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes.left(bytes.size() * percent / 100)) >= 0;
    }

private slots:
    void initTestCase() { UseQuickSilentAgent(); }
    void cleanup() { delete form_.data(); } // a form left open by a failure

    void startsWithTheIntactGame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("percent");

        for (int percent : {0, 1, 10, 50, 90, 99})
            QTest::addRow("package cut to %d %%", percent) << "Beta_2.bpl"
                                                           << "cut" << percent;
        QTest::newRow("package FIFO") << "Beta_2.bpl"
                                      << "fifo" << 0;
        QTest::newRow("package folder") << "Beta_2.bpl"
                                        << "folder" << 0;
        QTest::newRow("settings FIFO") << "tuvilo_2.ini"
                                       << "fifo" << 0;
        QTest::newRow("settings folder") << "tuvilo_2.ini"
                                         << "folder" << 0;
        QTest::newRow("labels FIFO") << "labels_EW.ini"
                                     << "fifo" << 0;
        QTest::newRow("voices FIFO") << "voices_EW.ini"
                                     << "fifo" << 0;
        QTest::newRow("character FIFO") << "chars/peedy.acs"
                                        << "fifo" << 0;
    }

    void startsWithTheIntactGame()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, percent);
        ShellFolder folder;
        folder.AddCharacters();
        QVERIFY(QFile::copy(testGame(), folder.FilePath("Alpha_2.bpl")));
        QVERIFY(damage(folder, name, kind, percent));

        {
            StepGuard guard("the shell's start-up", StepBound);
            form_ = StartShell(folder);
        }
        QVERIFY(form_);
        QCOMPARE(form_->PackageCount, 2);
        QCOMPARE(form_->PackageFiles[1], std::string("Alpha_2.bpl"));
        QVERIFY(form_->GameButtons[1]->isVisible());
        {
            StepGuard guard("the shell's close", StepBound);
            CloseShell(form_);
        }
        QTRY_VERIFY(!form_);
    }
};

QTEST_MAIN(TestDamagedFolder)
#include "tst_damaged_folder.moc"
