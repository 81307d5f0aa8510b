// The agent as the shell and the games rely on it: ids, order, one completion per request,
// stopping, characters that are not loaded, loading, timing of speech, and the drawings.
#include "Animations.h"
#include "FigurePainter.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TMSAgent.h"
#include "WavInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {
// One completion as the agent reports it, a request id and a status; the equality operator and
// toString below let QCOMPARE compare whole lists of them and print them when they differ.
struct Completion
{
    int id;
    int status;
    bool operator==(const Completion &o) const { return id == o.id && status == o.status; }
};
// QTest finds this overload by argument lookup in the same namespace and prints a completion as
// "(id,status)" in failure messages.
char *toString(const Completion &c) { return QTest::toString(QStringLiteral("(%1,%2)").arg(c.id).arg(c.status)); }

// Short names for the three statuses the tests expect from OnRequestComplete.
constexpr int Ok = TMSAgent::RequestSucceeded;
constexpr int Failed = TMSAgent::RequestFailed;
constexpr int Stopped = TMSAgent::RequestInterrupted;

// Silent mono 16-bit samples at 22050 Hz take 2 bytes each, so 4000 ms gives 22050 * 2 * 4000 /
// 1000 = 176400 bytes; QVERIFY returns from this function early if the file cannot be opened.
void writeWav(const QString &file, int milliseconds)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(MakeWav(QByteArray(22050 * 2 * milliseconds / 1000, '\0'), 22050));
}
} // namespace

// Every test gets a fresh agent with "peedy" loaded as character 0, from init(); done_ collects
// the completions in the order they arrive.
class TestAgent : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    // Recreated in init() and destroyed in cleanup(), so requests of one test cannot report into
    // the next.
    std::unique_ptr<TMSAgent> agent_;
    TAgentCharacter *character_ = nullptr;
    QList<Completion> done_;

    // Runs one request call and returns its id, read back as the character's current request id
    // right after the call.
    int queue(const std::function<void()> &request)
    {
        request();
        return character_->CurrentRequestId();
    }
    // QTRY_COMPARE processes events while it polls, and completions arrive only then; it fails
    // after 5 s if the count is not reached.
    void waitIdle(int count) { QTRY_COMPARE_WITH_TIMEOUT(done_.size(), count, 5000); }

private slots:
    void initTestCase()
    {
        // At a hundredth of their length animations and phrases end within milliseconds; with
        // audio off no sound device is needed.
        TMSAgent::SetTimeScale(0.01);
        TMSAgent::SetAudioEnabled(false);
        QVERIFY(dir_.isValid());
        QVERIFY(QDir().mkpath(dir_.filePath("chars")));
        // The characters are copied into a private folder, so load() can add bad.acs beside them
        // without touching the sources.
        for (const QString name : {"peedy.acs", "robby.acs"})
            QVERIFY(QFile::copy(QStringLiteral(CHARS_SOURCE_DIR "/") + name, dir_.filePath("chars/" + name)));
        TMSAgent::SetCharacterFolder(dir_.filePath("chars").toStdString());
    }

    void init()
    {
        // Set again for every test because speechWithRecordingLastsAsLongAsIt changes it to 0.1.
        TMSAgent::SetTimeScale(0.01);
        done_.clear();
        agent_ = std::make_unique<TMSAgent>();
        agent_->OnRequestComplete = [this](QObject *sender, int id, int status) {
            QCOMPARE(sender, agent_.get());
            done_.append({id, status});
        };
        agent_->SetConnected(true);
        // Load returns 0 on success.
        QCOMPARE(agent_->Characters()->Load("peedy", "peedy.acs"), 0);
        character_ = agent_->Characters()->Character(0);
        QVERIFY(character_);
    }

    void cleanup() { agent_.reset(); }

    void requestsRunInOrderWithIncreasingIds()
    {
        QList<int> ids;
        ids << queue([&] { character_->MoveToXY(100, 80, 0, false); });
        ids << queue([&] { character_->Show(); });
        ids << queue([&] { character_->Play("Greet"); });
        ids << queue([&] { character_->Speak("Tere!"); });
        ids << queue([&] { character_->Play("Wave"); });
        ids << queue([&] { character_->Hide(); });
        // Ids strictly increase in the order the requests were made.
        for (int i = 1; i < ids.size(); ++i)
            QVERIFY(ids[i] > ids[i - 1]);
        waitIdle(ids.size());
        // The pause lets a duplicate or late completion arrive before the comparison, so it would
        // be caught.
        QTest::qWait(50); // nothing more arrives
        QList<Completion> expected;
        for (int id : ids)
            expected.append({id, Ok});
        QCOMPARE(done_, expected);
        QVERIFY(!character_->Visible());
    }

    void completionOnlyWhileMessagesAreHandled()
    {
        // Even a move that takes no time, and an animation that does not exist, report nothing
        // until events are handled.
        character_->MoveToXY(10, 10, 0, false); // ends at once, but is reported later
        character_->Play("NoSuchAnimation");
        QVERIFY(done_.isEmpty());
        QCoreApplication::processEvents();
        // The two requests got consecutive ids, so the move is the current id minus one; the
        // unknown animation fails.
        QCOMPARE(done_, (QList<Completion>{{character_->CurrentRequestId() - 1, Ok},
                                           {character_->CurrentRequestId(), Failed}}));
    }

    void stop_data()
    {
        QTest::addColumn<int>("stopIndex"); // of show, greet, wave; -1 an id nobody has
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QList<int>>("order"); // completion order as indexes
        // "running": the show is stopped while it plays and reports first; "queued": the greeting
        // is stopped while waiting and reports before the show ends, hence order 1, 0, 2; "unknown
        // id": nothing is stopped.
        QTest::newRow("running") << 0 << QList<int>{Stopped, Ok, Ok} << QList<int>{0, 1, 2};
        QTest::newRow("queued") << 1 << QList<int>{Ok, Stopped, Ok} << QList<int>{1, 0, 2};
        QTest::newRow("unknown id") << -1 << QList<int>{Ok, Ok, Ok} << QList<int>{0, 1, 2};
    }

    void stop()
    {
        QFETCH(int, stopIndex);
        QFETCH(QList<int>, statuses);
        QFETCH(QList<int>, order);
        const QList<int> ids{queue([&] { character_->Show(); }), queue([&] { character_->Play("Greet"); }),
                             queue([&] { character_->Play("Wave"); })};
        // Index -1 turns into an id 1000 above the last one, which no request has.
        character_->Stop(stopIndex < 0 ? ids.last() + 1000 : ids[stopIndex]);
        waitIdle(3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(done_[i], (Completion{ids[order[i]], statuses[order[i]]}));
        // Stopping an already finished request adds no completion; the short wait gives a stray
        // one time to show.
        character_->Stop(ids[0]); // finished: nothing happens
        QTest::qWait(30);
        QCOMPARE(done_.size(), 3);
    }

    void stopAllEndsEveryRequestOnce()
    {
        const QList<int> ids{queue([&] { character_->Show(); }), queue([&] { character_->Play("Read"); }),
                             queue([&] { character_->Speak("Üks kaks"); })};
        // Every queued or running request is reported once as Stopped, in the order it was queued.
        character_->StopAll();
        waitIdle(3);
        QCOMPARE(done_, (QList<Completion>{{ids[0], Stopped}, {ids[1], Stopped}, {ids[2], Stopped}}));
        QVERIFY(character_->Visible()); // a stopped show leaves it shown
        // The queue still takes and completes requests after StopAll.
        const int next = queue([&] { character_->Play("Blink"); });
        waitIdle(4);
        QCOMPARE(done_.last(), (Completion{next, Ok}));
    }

    void unloadStopsAndFrees()
    {
        // The show is still pending when the character is unloaded.
        const int id = queue([&] { character_->Show(); });
        QPointer<TAgentCharacter> watched(character_);
        agent_->Characters()->Unload(character_);
        // Unload deletes the character at once, yet its stopped request is still reported
        // afterwards.
        QVERIFY(watched.isNull());
        QCOMPARE(agent_->Characters()->Count(), 0);
        waitIdle(1);
        QCOMPARE(done_.first(), (Completion{id, Stopped}));
    }

    void unloadLeavesOtherObjectsAlone()
    {
        TAgentCharacter foreign;
        // Neither an object the collection does not hold nor a null pointer is unloaded; the count
        // and the loaded character stay as they were.
        agent_->Characters()->Unload(&foreign);
        agent_->Characters()->Unload(nullptr);
        QCOMPARE(agent_->Characters()->Count(), 1);
        QCOMPARE(agent_->Characters()->Character(0), character_);
    }

    void notLoadedCharacterDoesNothing()
    {
        // A character object that was never loaded takes every call without effect: no id is
        // handed out, it never shows, and nothing is reported.
        TAgentCharacter none;
        QWidget control;
        none.MoveToXY(5, 5, 0, true);
        none.Show();
        none.Play("Greet");
        none.Speak("Tere", "Agent\\13.wav");
        none.MoveToSideAndGesture(&control, 0);
        none.MoveToSideOfObject(&control, 3);
        none.Stop(1);
        none.StopAll();
        none.Hide();
        QTest::qWait(30);
        QVERIFY(!none.Loaded());
        QCOMPARE(none.CurrentRequestId(), 0);
        QVERIFY(!none.Visible());
        QVERIFY(done_.isEmpty());
    }

    void load_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loads");
        // The file name's letter case does not matter; "PEEDY" in the last row collides with the
        // loaded "peedy", so ids are compared without case too.
        QTest::newRow("other letter case") << true << "Robby.acs" << true;
        QTest::newRow("missing") << true << "nobody.acs" << false;
        QTest::newRow("not a character") << true << "bad.acs" << false;
        QTest::newRow("not connected") << false << "robby.acs" << false;
        QTest::newRow("id already loaded") << true << "peedy.acs" << false;
    }

    void load()
    {
        QFETCH(bool, connected);
        QFETCH(QString, file);
        QFETCH(bool, loads);
        // Written for every row so that "bad.acs" exists; the "not a character" row expects
        // loading it to fail.
        QFile bad(dir_.filePath("chars/bad.acs"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("[Character]\nName=Bad\nFigure=teapot\n");
        bad.close();
        agent_->SetConnected(connected);
        // Only the peedy row reuses the loaded id; the others load under a fresh id, "other".
        const std::string id = file == "peedy.acs" ? "PEEDY" : "other";
        QCOMPARE(agent_->Characters()->Load(id, file.toStdString()) == 0, loads);
        QCOMPARE(agent_->Characters()->Count(), loads ? 2 : 1);
    }

    void speechWithRecordingLastsAsLongAsIt()
    {
        TMSAgent::SetTimeScale(0.1);
        QVERIFY(QDir().mkpath(dir_.filePath("Agent")));
        writeWav(dir_.filePath("Agent/rec.wav"), 4000);
        character_->Show();
        waitIdle(1);
        QElapsedTimer clock;
        clock.start();
        // The path uses backslashes and a different letter case than the file on disk; a phrase
        // lasting as long as the recording shows the recording was found.
        character_->Speak("a", (dir_.path() + "\\AGENT\\Rec.WAV").toStdString());
        waitIdle(2);
        // 4 s scaled to 400 ms. The text alone would give 127 ms; unscaled, 4 s.
        const qint64 withRecording = clock.elapsed();
        QVERIFY2(withRecording >= 360 && withRecording < 2000, QByteArray::number(withRecording));
        // Without its recording the phrase lasts as its text: 1.2 s + 30 x 70 ms, scaled to 330 ms.
        clock.restart();
        character_->Speak("Tere, kas hakkame koos mangima",
                          (dir_.path() + "/Agent/missing.wav").toStdString());
        waitIdle(3);
        // The upper bound, 1650 ms, is half the unscaled 3.3 s, so a phrase that ignores the time
        // scale fails.
        QVERIFY2(clock.elapsed() >= 300 && clock.elapsed() < 1650, QByteArray::number(clock.elapsed()));
    }

    void showMoveAndHide()
    {
        // With a duration of 0 and before Show, the move places the character at once.
        character_->MoveToXY(123, 45, 0, false);
        character_->Show();
        QVERIFY(character_->Visible());
        QCOMPARE(QPoint(character_->Left(), character_->Top()), QPoint(123, 45));
        character_->MoveToXY(300, 200, 1000, false);
        character_->Hide();
        // Four completions: move, show, the second move (1000 ms scaled to 10 ms) and hide.
        waitIdle(4);
        QCOMPARE(QPoint(character_->Left(), character_->Top()), QPoint(300, 200));
        QVERIFY(!character_->Visible());
    }

    void movesBesideAControl_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("gesture");
        // Side 0 puts the figure to the right of the control and side 3 below it, as the checks
        // below require.
        QTest::newRow("right, gesture") << 0 << true;
        QTest::newRow("below, centred") << 3 << false;
    }

    void movesBesideAControl()
    {
        QFETCH(int, side);
        QFETCH(bool, gesture);
        QWidget control;
        control.setGeometry(200, 150, 80, 60);
        control.show();
        character_->Show();
        gesture ? character_->MoveToSideAndGesture(&control, side) : character_->MoveToSideOfObject(&control, side);
        waitIdle(2);
        // The figure's drawn area in screen coordinates: its rectangle offset by the character's
        // position.
        const QRect figure = FigurePainter::FigureRect().translated(character_->Left(), character_->Top());
        const QRect target(control.mapToGlobal(QPoint(0, 0)), control.size());
        // Right: the figure starts past the control's right edge and is centred on it vertically
        // within 1 pixel; below: it starts under the bottom edge and is centred horizontally.
        if (side == 0) {
            QVERIFY(figure.left() > target.right());
            QVERIFY(qAbs(figure.center().y() - target.center().y()) <= 1);
        } else {
            QVERIFY(figure.top() > target.bottom());
            QVERIFY(qAbs(figure.center().x() - target.center().x()) <= 1);
        }
    }

    void controlGoneBeforeTheMoveRuns()
    {
        auto *control = new QWidget;
        character_->Show();
        character_->MoveToSideAndGesture(control, 0);
        // The control is deleted before the queued move has run; the move is still expected to
        // complete with Ok.
        delete control;
        waitIdle(2);
        QCOMPARE(done_.last().status, Ok);
    }

    void everyAnimationTheGamesPlayIsDrawnAndDiffers()
    {
        const QStringList names{"Greet",    "Wave",        "Read",         "GestureRight",  "Suggest",
                                "Blink",    "Pleased",     "Surprised",    "Acknowledge",   "Congratulate",
                                "Decline",  "Announce",    "DontRecognize"};
        // Both figures are checked with every animation the games play.
        for (const char *figure : {"parrot", "robot"}) {
            const auto painter = FigurePainter::Create(figure, {});
            QVERIFY(painter);
            auto draw = [&](const Pose &pose) {
                QImage image(FigurePainter::CanvasSize(), QImage::Format_ARGB32);
                // A transparent start means two images differ only where something was drawn.
                image.fill(Qt::transparent);
                QPainter p(&image);
                painter->Paint(p, pose);
                return image;
            };
            const QImage neutral = draw(Animations::Neutral());
            QList<QImage> frames;
            for (const QString &name : names) {
                // Animations are looked up by their lower-case name.
                const Animation *a = Animations::Find(name.toLower());
                QVERIFY2(a, qPrintable(name));
                // Blink is shut at a quarter; every other animation is at its height half-way.
                const QImage frame = draw(a->pose(name == "Blink" ? 0.25 : 0.5));
                QVERIFY2(frame != neutral, qPrintable(name + " in " + figure));
                // Every frame also differs from every earlier one, so no two animations look the
                // same at these moments.
                for (int i = 0; i < frames.size(); ++i)
                    QVERIFY2(frame != frames[i], qPrintable(name + " = " + names[i] + " in " + figure));
                frames.append(frame);
            }
        }
    }

    void wavDuration_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("fileSize"); // -1: the bytes' own size
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("durationMs");
        // 22050 bytes at 44100 bytes a second make 500 ms.
        const QByteArray half = MakeWav(QByteArray(22050, '\0'), 22050); // 0.5 s mono 16-bit
        QByteArray open = half;
        // Offset 40 holds the data chunk's size in the 44-byte header; a zero there is still
        // expected to give 500 ms.
        open.replace(40, 4, QByteArray(4, '\0')); // size left open by a streaming writer
        QByteArray listed = half;
        // A 12-byte LIST chunk (8-byte header declaring 4 bytes, then "abcd") goes in before the
        // data chunk, which the parser has to skip.
        listed.insert(36, QByteArray("LIST\x04\0\0\0abcd", 12));
        QTest::newRow("plain") << half << qint64(-1) << true << 500;
        QTest::newRow("extra chunk first") << listed << qint64(-1) << true << 500;
        QTest::newRow("open size") << open << qint64(-1) << true << 500;
        // Only 11025 sample bytes fit in the given file size: 11025 / 44100 = 250 ms, so the file
        // size wins over the header.
        QTest::newRow("size beyond the file") << half << qint64(44 + 11025) << true << 250;
        QTest::newRow("not a wave") << QByteArray("ID3\x03 this is no wave at all, really") << qint64(-1) << false << 0;
    }

    void wavDuration()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, fileSize);
        QFETCH(bool, valid);
        QFETCH(int, durationMs);
        // Only the first 4096 bytes are handed over, as a header read from the start of a file;
        // the file size comes separately.
        const WavInfo info = WavInfo::Parse(bytes.left(4096), fileSize < 0 ? bytes.size() : fileSize);
        QCOMPARE(info.valid, valid);
        QCOMPARE(info.durationMs, durationMs);
    }
};

// QTEST_MAIN creates the application object and runs every private slot as a test.
QTEST_MAIN(TestAgent)
#include "tst_agent.moc"
