// The shell's agent character: greeting, character switch, waiting, key stop and goodbye, with
// the real agent layer on a program folder of the test's own.
#include "ShellFixture.h"

#include "Application.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TMSAgent.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using Main::CurrentCharacter;
using Main::TForm1;

namespace {

constexpr int Interrupted = TMSAgent::RequestInterrupted;
constexpr int Succeeded = TMSAgent::RequestSucceeded;

} // namespace

class TestAgentControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UseQuickSilentAgent(); }
    void init();
    void cleanup();

    void greetingPhraseFollowsTheDraw_data();
    void greetingPhraseFollowsTheDraw();
    void switchCharacter_data();
    void switchCharacter();
    void robbyIntroducesHimselfOncePerRun();
    void waitForAgent_data();
    void waitForAgent();
    void keyStopsTheGreetingPhrase();
    void goodbye_data();
    void goodbye();

private:
    TForm1 *Start(const QStringList &characters = {"peedy.acs", "robby.acs"});
    void WaitUntilIdle();

    std::unique_ptr<ShellFolder> folder_;
    std::unique_ptr<SpeechRecorder> speech_;
    QPointer<TForm1> form_;
    std::unique_ptr<QSignalSpy> completions_;
    std::unique_ptr<AgentWaitWatchdog> watchdog_;
};

void TestAgentControl::init()
{
    TMSAgent::SetTimeScale(0.01);
    folder_ = std::make_unique<ShellFolder>();
    speech_ = std::make_unique<SpeechRecorder>();
    Main::RobbyIntroDue = true; // once per run, and every test is a run
    watchdog_ = std::make_unique<AgentWaitWatchdog>();
}

void TestAgentControl::cleanup()
{
    completions_.reset();
    delete form_.data();
    const QString cutShort = watchdog_->Report();
    watchdog_.reset();
    QVERIFY2(cutShort.isEmpty(), qPrintable(cutShort));
    speech_.reset();
    folder_.reset();
}

TForm1 *TestAgentControl::Start(const QStringList &characters)
{
    folder_->AddCharacters(characters);
    form_ = StartShell(*folder_);
    completions_ = std::make_unique<QSignalSpy>(form_->MSAgent1, &TMSAgent::RequestComplete);
    watchdog_->Watch(form_);
    return form_;
}

void TestAgentControl::WaitUntilIdle()
{
    QTRY_VERIFY(Completed(*completions_, CurrentCharacter->CurrentRequestId()));
}

void TestAgentControl::greetingPhraseFollowsTheDraw_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<QByteArray>("voices");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recording");
    QTest::newRow("0") << 0 << QByteArray() << "Tere, kas hakkame mängima?"
                       << "13.wav";
    QTest::newRow("24") << 24 << QByteArray() << "Tere, kas hakkame mängima?"
                        << "13.wav";
    QTest::newRow("25") << 25 << QByteArray() << "Tere, mina olen papagoi Peedy."
                        << "14.wav";
    QTest::newRow("49") << 49 << QByteArray() << "Tere, mina olen papagoi Peedy."
                        << "14.wav";
    QTest::newRow("50") << 50 << QByteArray() << "Peedy on mänguks valmis."
                        << "15.wav";
    QTest::newRow("99") << 99 << QByteArray() << "Peedy on mänguks valmis."
                        << "15.wav";
    QTest::newRow("from the voices file, code page 1257")
        << 49 << QByteArray("[Voices]\r\n14=Tere, \xf5ues on ilus!\r\n") << "Tere, õues on ilus!"
        << "14.wav";
}

// Without a game button the character stays where the greeting put it: the middle of the screen.
void TestAgentControl::greetingPhraseFollowsTheDraw()
{
    QFETCH(int, r);
    QFETCH(QByteArray, voices);
    QFETCH(QString, text);
    QFETCH(QString, recording);
    if (!voices.isEmpty())
        folder_->Write("voices_EW.ini", voices);
    Start();
    WaitUntilIdle();
    QCOMPARE(QPoint(CurrentCharacter->Left(), CurrentCharacter->Top()),
             QPoint(ScreenWidth() / 2, ScreenHeight() / 2));
    QVERIFY(CurrentCharacter->Visible());
    QCOMPARE(speech_->phrases.size(), 1);
    QCOMPARE(form_->LastRequestId, speech_->phrases[0].requestId);

    SeedDrawing(r);
    form_->Greeting();
    QCOMPARE(speech_->phrases.size(), 2);
    QCOMPARE(speech_->phrases[1].text, text);
    QCOMPARE(speech_->phrases[1].recording, folder_->Path() + "Agent\\" + recording.toStdString());
    QCOMPARE(form_->LastRequestId, speech_->phrases[1].requestId);
}

void TestAgentControl::switchCharacter_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("loadedId"); // empty: no character loaded
    QTest::addColumn<QString>("introduction");

    const QStringList both = {"peedy.acs", "robby.acs"};
    QTest::newRow("same name, other case") << both << "PEEDY" << false << "peedy"
                                           << "";
    QTest::newRow("Robby") << both << "Robby" << true << "Robby"
                           << "Tere, minu nimi on Robby.";
    QTest::newRow("robby in lower case") << both << "robby" << true << "robby"
                                         << "Tere, minu nimi on robby.";
    QTest::newRow("missing character") << both << "Zorro" << true << "peedy"
                                       << "";
    QTest::newRow("missing Robby") << QStringList{"peedy.acs"} << "Robby" << true << "peedy"
                                   << "Tere, minu nimi on Robby.";
}

// A new character shows up where the old one stood, under the name asked for, whatever file
// stands in for it.
void TestAgentControl::switchCharacter()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(bool, replaced);
    QFETCH(QString, loadedId);
    QFETCH(QString, introduction);
    Start(files);
    WaitUntilIdle();
    CurrentCharacter->MoveToXY(123, 234, 0, false);
    WaitUntilIdle();
    TAgentCharacter *before = CurrentCharacter;
    speech_->phrases.clear();

    form_->SwitchCharacter(name.toStdString());
    // The switch returns once the introduction has been spoken.
    if (!introduction.isEmpty()) {
        QCOMPARE(speech_->phrases.size(), 1);
        QVERIFY(Completed(*completions_, speech_->phrases[0].requestId));
    }
    QCOMPARE(CurrentCharacter != before, replaced);
    QCOMPARE(QString::fromStdString(CurrentCharacter->Id()), loadedId);
    QCOMPARE(QString::fromStdString(Main::CurrentCharacterName), replaced ? name : "Peedy");
    QCOMPARE(form_->MSAgent1->Characters()->Count(), 1);
    WaitUntilIdle();
    QVERIFY(CurrentCharacter->Visible());
    QCOMPARE(QPoint(CurrentCharacter->Left(), CurrentCharacter->Top()), QPoint(123, 234));
    if (introduction.isEmpty()) {
        QVERIFY(speech_->phrases.isEmpty());
    } else {
        QCOMPARE(speech_->phrases.size(), 1);
        QCOMPARE(speech_->phrases[0].text, introduction);
        QCOMPARE(speech_->phrases[0].recording, folder_->Path() + "Agent\\" + name.toStdString() + ".wav");
    }

    // The name asked for is the current one now, also when another file stands in for it.
    TAgentCharacter *after = CurrentCharacter;
    form_->SwitchCharacter(name.toLower().toStdString());
    QCOMPARE(CurrentCharacter, after);
}

void TestAgentControl::robbyIntroducesHimselfOncePerRun()
{
    Start();
    speech_->phrases.clear();
    for (const char *name : {"Robby", "Peedy", "ROBBY", "Peedy", "Robby"})
        form_->SwitchCharacter(name);
    QCOMPARE(speech_->phrases.size(), 1);
    QCOMPARE(speech_->phrases[0].text, QStringLiteral("Tere, minu nimi on Robby."));
    QCOMPARE(QString::fromStdString(CurrentCharacter->Id()), QStringLiteral("Robby"));
    QVERIFY(!Main::RobbyIntroDue);

    // Without any character the switch neither waits nor fails.
    QFile::remove(folder_->FilePath("chars/peedy.acs"));
    QFile::remove(folder_->FilePath("chars/robby.acs"));
    form_->SwitchCharacter("Zorro");
    QVERIFY(!CurrentCharacter->Loaded());
    QCOMPARE(form_->MSAgent1->Characters()->Count(), 0);
    QCOMPARE(Main::CurrentCharacterName, std::string("Zorro"));
    bool handled = false;
    QTimer::singleShot(0, form_, [&] { handled = true; });
    form_->SwitchCharacter("Robby");
    QVERIFY2(!handled, "the switch waited without a character");
    QVERIFY(!CurrentCharacter->Loaded());
    QTRY_VERIFY(handled);
}

void TestAgentControl::waitForAgent_data()
{
    QTest::addColumn<bool>("endOnShutdown");
    QTest::addColumn<QString>("events");  // the first at the wait's first poll, the second later
    QTest::addColumn<bool>("secondSeen"); // the wait was still handling messages for the second
    QTest::addColumn<bool>("busyAfter");

    QTest::newRow("awaited request completes") << true << "awaited,other" << false << false;
    QTest::newRow("another request completes") << true << "other,awaited" << true << false;
    QTest::newRow("shutdown begins") << true << "shutdown,awaited" << false << true;
    QTest::newRow("goodbye wait outlasts the shutdown") << false << "shutdown,awaited" << true << false;
}

// The request waited for is long; its completion, another one's and the shutdown are staged
// from the messages that the wait itself handles. The second event is due a few polls after the
// first, so it is seen only if the first did not end the wait.
void TestAgentControl::waitForAgent()
{
    QFETCH(bool, endOnShutdown);
    QFETCH(QString, events);
    QFETCH(bool, secondSeen);
    QFETCH(bool, busyAfter);
    Start();
    WaitUntilIdle();
    TMSAgent::SetTimeScale(1.0);
    CurrentCharacter->Speak("Pikk jutt, mis kestab mitu sekundit, kuni keegi selle katkestab.");
    const int awaited = CurrentCharacter->CurrentRequestId();
    const int other = awaited - 1;

    const QStringList staged = events.split(',');
    const auto stage = [this, awaited, other](const QString &event) {
        if (event == "shutdown")
            form_->ShuttingDown = true;
        else
            form_->MSAgent1RequestComplete(form_->MSAgent1, event == "awaited" ? awaited : other, Succeeded);
    };
    bool second = false;
    QTimer::singleShot(0, form_, [&] {
        stage(staged[0]);
        QTimer::singleShot(300, form_, [&] {
            stage(staged[1]);
            second = true;
        });
    });
    form_->WaitForAgent(endOnShutdown);
    QCOMPARE(second, secondSeen);
    QCOMPARE(form_->AwaitedRequestId.load(), awaited);
    QCOMPARE(form_->AgentBusy.load(), busyAfter);

    form_->ShuttingDown = false;
    form_->AgentBusy = false;
    CurrentCharacter->StopAll();
    TMSAgent::SetTimeScale(0.01);
    QTRY_VERIFY(second); // nothing staged may outlive the test

    // Without a loaded character there is nothing to wait for: not a single message is handled.
    form_->MSAgent1->Characters()->Unload(CurrentCharacter);
    TAgentCharacter none;
    CurrentCharacter = &none;
    bool handled = false;
    QTimer::singleShot(0, form_, [&] { handled = true; });
    form_->WaitForAgent(endOnShutdown);
    QVERIFY2(!handled, "the wait handled messages without a character to wait for");
    QVERIFY(!form_->AgentBusy);
    QTRY_VERIFY(handled);
    CurrentCharacter = nullptr;
}

// A key stops the greeting's phrase, not its animation; after the phrase a key changes nothing.
void TestAgentControl::keyStopsTheGreetingPhrase()
{
    TMSAgent::SetTimeScale(1.0); // the phrase is still queued when the key comes
    Start();
    const int phrase = form_->LastRequestId;
    QVERIFY(phrase > 0);
    QTest::keyClick(form_->windowHandle(), Qt::Key_Shift);
    QTRY_VERIFY(Completed(*completions_, phrase));
    const auto stopped = [this] {
        QList<int> ids;
        for (const QList<QVariant> &c : *completions_)
            if (c.at(1).toInt() == Interrupted)
                ids.append(c.at(0).toInt());
        return ids;
    };
    QCOMPARE(stopped(), QList<int>{phrase});

    TMSAgent::SetTimeScale(0.01);
    QTest::keyClick(form_->windowHandle(), Qt::Key_A);
    // Completions come in order: once a later request is reported, a stop would have shown.
    CurrentCharacter->Play("Blink");
    WaitUntilIdle();
    QCOMPARE(stopped(), QList<int>{phrase});
}

void TestAgentControl::goodbye_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("robbyFirst");
    QTest::newRow("Peedy") << QStringList{"peedy.acs", "robby.acs"} << false;
    QTest::newRow("Robby current") << QStringList{"peedy.acs", "robby.acs"} << true;
    QTest::newRow("no character") << QStringList{} << false;
}

// The shell waits until the goodbye is spoken, although shutdown has begun; without a character
// it does not wait at all.
void TestAgentControl::goodbye()
{
    QFETCH(QStringList, files);
    QFETCH(bool, robbyFirst);
    Start(files);
    if (robbyFirst)
        form_->SwitchCharacter("Robby");
    speech_->phrases.clear();
    TMSAgent *agent = form_->MSAgent1;

    CloseShell(form_);
    QVERIFY(form_->ShuttingDown);
    QCOMPARE(speech_->phrases.size(), 1);
    QCOMPARE(speech_->phrases[0].text, QStringLiteral("Head aega."));
    QCOMPARE(speech_->phrases[0].recording, folder_->Path() + "Agent\\07.wav");
    QVERIFY(!CurrentCharacter->Loaded());
    QCOMPARE(agent->Characters()->Count(), 0);
    QVERIFY(!form_->AgentBusy);
    // Without a character the goodbye does not wait at all: the watchdog would see its wait.
    if (!files.isEmpty()) {
        QVERIFY(Completed(*completions_, speech_->phrases[0].requestId));
        for (const QList<QVariant> &c : *completions_)
            if (c.at(0).toInt() == speech_->phrases[0].requestId)
                QCOMPARE(c.at(1).toInt(), Succeeded);
    }
    QTRY_VERIFY(form_.isNull()); // the form frees itself
}

QTEST_MAIN(TestAgentControl)
#include "tst_agent_control.moc"
