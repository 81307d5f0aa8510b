// The shell's plug-in host driving the test game end to end: discovery and the button column,
// the click sequence, the close handshake, failing games and the shutdown. Each test copies the
// variants of the test game it needs into a program folder of its own; the game logs its calls
// into "testgame.log" there.
#include "ShellFixture.h"

#include "Application.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TKvShapedButton.h"
#include "TMSAgent.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventLoop>
#include <QTimer>
#include <QWindow>

#include <dirent.h>
#include <dlfcn.h>
#include <memory>
#include <utility>

using Main::TForm1;

class TestPluginHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { UseQuickSilentAgent(); }
    void init();
    void cleanup();

    void packagesGetButtonsInListingOrder();
    void clickSequenceAndHandshake();
    void clickSwitchesTheCharacterTheGameAsksFor();
    void clickShutsOutASecondClick();
    void inputQueuedDuringAClickIsDropped_data();
    void inputQueuedDuringAClickIsDropped();
    void debugMessagesFollowTheLevel_data();
    void debugMessagesFollowTheLevel();
    void failingOrMissingEntryPoints_data();
    void failingOrMissingEntryPoints();
    void atMostTwentyNineGames();
    void closeFromOutsideWaitsForTheClick();

private:
    void AddPackage(const QString &fileName, const QString &variant = "TestGame_2");
    TForm1 *Start();
    int SlotOf(const QString &fileName) const;
    qint64 Click(int slot);
    QStringList TakeLines(const QString &log, int &taken) const;
    QStringList TakeLog();
    QStringList TakeCharacterLog();
    QPoint CharacterPosition() const;
    bool CloseBounded();
    QStringList Listed(const QStringList &names) const;
    bool StillLoaded(const QString &fileName) const;

    std::unique_ptr<ShellFolder> folder_;
    std::unique_ptr<SpeechRecorder> speech_;
    QPointer<TForm1> form_;
    int logTaken_ = 0;
    int characterLogTaken_ = 0;
    std::unique_ptr<AgentWaitWatchdog> watchdog_;
};

namespace {

QStringList Calls(const QString &game, const QStringList &entryPoints)
{
    QStringList lines;
    for (const QString &entryPoint : entryPoints)
        lines << game + ' ' + entryPoint;
    return lines;
}

// Puts a click on the widget into its window's queue, as the window system delivers one: to
// the window, which finds the widget under the position.
void QueueClick(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    const QPointF at = widget->mapTo(widget->window(), centre);
    const QPointF global = widget->mapToGlobal(centre);
    QWindow *window = widget->window()->windowHandle();
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

void QueueKey(QWindow *window)
{
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"));
}

// Counts the key presses that reach the object it watches.
class KeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        presses += event->type() == QEvent::KeyPress;
        return false;
    }
};

int StatusOf(const QSignalSpy &completions, int requestId)
{
    for (const QList<QVariant> &completion : completions)
        if (completion.at(0).toInt() == requestId)
            return completion.at(1).toInt();
    return -1;
}

} // namespace

void TestPluginHost::init()
{
    folder_ = std::make_unique<ShellFolder>();
    speech_ = std::make_unique<SpeechRecorder>();
    watchdog_ = std::make_unique<AgentWaitWatchdog>();
    logTaken_ = characterLogTaken_ = 0;
}

void TestPluginHost::cleanup()
{
    SetShowMessageHook(nullptr);
    delete form_.data(); // a form that was not closed still frees the game windows and packages
    speech_.reset();
    folder_.reset();
    const QString cutShort = watchdog_->Report();
    watchdog_.reset();
    QVERIFY2(cutShort.isEmpty(), qPrintable(cutShort));
}

void TestPluginHost::AddPackage(const QString &fileName, const QString &variant)
{
    QVERIFY(QFile::copy(QStringLiteral(TEST_PLUGIN_DIR) + variant + ".bpl", folder_->FilePath(fileName)));
}

TForm1 *TestPluginHost::Start()
{
    form_ = StartShell(*folder_);
    watchdog_->Watch(form_);
    return form_;
}

int TestPluginHost::SlotOf(const QString &fileName) const
{
    for (int s = 1; s < form_->PackageCount; ++s)
        if (QString::fromStdString(form_->PackageFiles[s]) == fileName)
            return s;
    return 0;
}

qint64 TestPluginHost::Click(int slot)
{
    QElapsedTimer clock;
    clock.start();
    TKvShapedButton *button = form_->GameButtons[slot];
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    return clock.elapsed();
}

// The lines a log of the game has gained since the last look.
QStringList TestPluginHost::TakeLines(const QString &log, int &taken) const
{
    QFile file(folder_->FilePath(log));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList all = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList fresh = all.mid(taken);
    taken = all.size();
    return fresh;
}

// The game's calls since the last look.
QStringList TestPluginHost::TakeLog()
{
    return TakeLines("testgame.log", logTaken_);
}

// The characters handed to the game since the last look.
QStringList TestPluginHost::TakeCharacterLog()
{
    return TakeLines("characters.log", characterLogTaken_);
}

QPoint TestPluginHost::CharacterPosition() const
{
    return {Main::CurrentCharacter->Left(), Main::CurrentCharacter->Top()};
}

// Closes the shell; false when the close handshake still waited for a game window after ten
// seconds: it is then released, so the test fails by name instead of hanging.
bool TestPluginHost::CloseBounded()
{
    bool released = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, form_, [this, &released] {
        released = true;
        form_->Tag = IGameHost::GameClosedTag;
    });
    guard.start(10000);
    CloseShell(form_);
    return !released;
}

// The names, in the order the file system lists them.
QStringList TestPluginHost::Listed(const QStringList &names) const
{
    QStringList order;
    DIR *dir = opendir(QFile::encodeName(folder_->FilePath(".")).constData());
    while (const dirent *entry = dir ? readdir(dir) : nullptr)
        if (names.contains(QFile::decodeName(entry->d_name)))
            order << QFile::decodeName(entry->d_name);
    if (dir)
        closedir(dir);
    return order;
}

bool TestPluginHost::StillLoaded(const QString &fileName) const
{
    void *module = dlopen(QFile::encodeName(folder_->FilePath(fileName)).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module != nullptr;
}

// Usable packages get their buttons in the order of the directory listing; a package that does
// not load, lacks _FillButton or fails in it gets none and leaves its slot to the next one.
void TestPluginHost::packagesGetButtonsInListingOrder()
{
    const QStringList games = {"Alpha_2.bpl", "Beta_2.bpl", "Gamma_2.bpl"};
    for (const QString &game : games)
        AddPackage(game);
    AddPackage("Delta_2.bpl", "TestGameNoFill_2");
    AddPackage("Epsilon_2.bpl");
    folder_->Write("Junk_2.bpl", "not a library");
    folder_->Write("testgame.ini",
                   "[Alpha_2]\r\nHint=M\xe4ng \xf5ues\r\n[Epsilon_2]\r\nThrow=_FillButton\r\n");
    folder_->AddCharacters();
    Start();

    const QStringList order = Listed(games);
    QCOMPARE(form_->PackageCount, 4);
    for (int s = 1; s <= 3; ++s) {
        const TKvShapedButton *button = form_->GameButtons[s];
        const QString game = order[s - 1];
        QCOMPARE(QString::fromStdString(form_->PackageFiles[s]), game);
        QCOMPARE(button->geometry(), QRect(24, 70 + 60 * (s - 1), 61, 49));
        QCOMPARE(button->Tag, s);
        QCOMPARE(button->GroupIndex(), 1);
        QVERIFY(!button->AllowAllUp);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(button->isVisible());
        QCOMPARE(button->Glyph().size(), QSize(40, 40));
        QCOMPARE(button->Hint(), game == "Alpha_2.bpl" ? QStringLiteral("Mäng õues") : game.chopped(4));
    }
    QCOMPARE(form_->GameButtons[4], nullptr);
    QStringList filled;
    for (const QString &game : Listed(games + QStringList{"Epsilon_2.bpl"}))
        filled << game.chopped(4) + " _FillButton";
    QCOMPARE(TakeLog(), filled);

    // The greeting points at the top of the column.
    QTRY_VERIFY(Main::CurrentCharacter->Left() < form_->GameButtons[1]->geometry().right() + 40);

    CloseShell(form_);
    for (const QString &game : games)
        QVERIFY2(!StillLoaded(game), qPrintable(game));
    QVERIFY(StillLoaded("Delta_2.bpl"));
    QVERIFY(StillLoaded("Epsilon_2.bpl"));
}

// A click closes the open game, opens the chosen one centred on the shell and starts it; the
// introduction comes at a game's first click only. A window the game closed itself is not
// asked to close again. At shutdown nothing starts a click any more.
void TestPluginHost::clickSequenceAndHandshake()
{
    AddPackage("Alpha_2.bpl");
    AddPackage("Beta_2.bpl");
    folder_->Write("testgame.ini", "[Beta_2]\r\nCloseSelf=1\r\n");
    folder_->AddCharacters();
    Start();
    const int alpha = SlotOf("Alpha_2.bpl"), beta = SlotOf("Beta_2.bpl");
    TakeLog();
    speech_->phrases.clear();

    QVERIFY(Click(alpha) >= 1000);
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_FillButton", "_OpenPackForm", "_Startup"}));
    QPointer<QWidget> first = Main::GameForm;
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->pos(), QPoint(form_->width() / 2 - 150, form_->height() / 2 - 100));
    QCOMPARE(form_->Tag, IGameHost::ShellReadyTag);
    QVERIFY(form_->GameButtons[alpha]->Down() && !form_->GameButtons[beta]->Down());
    QVERIFY(form_->GameButtons[alpha]->isEnabled() && form_->GameButtons[beta]->isEnabled());
    QVERIFY(form_->BClose->isEnabled());
    QCOMPARE(speech_->phrases.size(), 1);
    QCOMPARE(speech_->phrases[0].text, QStringLiteral("Intro of Alpha_2"));
    QCOMPARE(speech_->phrases[0].recording, folder_->Path() + "Agent\\Alpha_2.wav");
    QCOMPARE(form_->LastRequestId, speech_->phrases[0].requestId);

    QVERIFY(Click(alpha) >= 1000);
    QCOMPARE(TakeLog(),
             Calls("Alpha_2", {"_ClosePackForm", "~window", "_FillButton", "_OpenPackForm", "_Startup"}));
    QVERIFY(first.isNull());
    QVERIFY(Main::GameForm && Main::GameForm->isVisible());
    QCOMPARE(speech_->phrases.size(), 1);

    Click(beta);
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_ClosePackForm", "~window"}) +
                            Calls("Beta_2", {"_FillButton", "_OpenPackForm", "_Startup"}));
    QCOMPARE(speech_->phrases.size(), 2);
    QCOMPARE(speech_->phrases[1].recording, folder_->Path() + "Agent\\Beta_2.wav");
    QTRY_COMPARE(form_->Tag, IGameHost::GameClosedTag); // closed by itself
    QCOMPARE(TakeLog(), Calls("Beta_2", {"~window"}));

    // During the goodbye: buttons off, a click does nothing, a second close is refused.
    bool buttonsOff = false, clickIgnored = false, closeRefused = false;
    speech_->onPhrase = [&](const SpokenPhrase &) {
        buttonsOff = !form_->GameButtons[alpha]->isEnabled() && !form_->GameButtons[beta]->isEnabled() &&
                     !form_->BClose->isEnabled();
        form_->ModButtonClick(form_->GameButtons[alpha]);
        clickIgnored = TakeLog().isEmpty();
        form_->BCloseClick(form_->BClose);
        form_->close();
        closeRefused = form_->isVisible();
    };
    CloseShell(form_);
    QVERIFY(buttonsOff);
    QVERIFY(clickIgnored);
    QVERIFY(closeRefused);
    QCOMPARE(TakeLog(), QStringList()); // the closed game is not asked to close
    QCOMPARE(form_->Tag, IGameHost::ShellReadyTag);
    QVERIFY(!StillLoaded("Alpha_2.bpl") && !StillLoaded("Beta_2.bpl"));
}

// A game that asks for another character gets it where the old one stood; Robby introduces
// himself at the first such click of the run only, and a game that asks for Peedy brings him
// back. _OpenPackForm gets the character of the moment, _Startup the one the game asked for.
void TestPluginHost::clickSwitchesTheCharacterTheGameAsksFor()
{
    AddPackage("Alpha_2.bpl");
    AddPackage("Beta_2.bpl");
    folder_->Write("testgame.ini", "[Alpha_2]\r\nAgentName=Robby\r\n");
    folder_->AddCharacters();
    Main::RobbyIntroDue = true; // once per run, and every test is a run
    Start();
    QSignalSpy completions(form_->MSAgent1, &TMSAgent::RequestComplete);
    const int alpha = SlotOf("Alpha_2.bpl"), beta = SlotOf("Beta_2.bpl");
    QTRY_VERIFY(Completed(completions, Main::CurrentCharacter->CurrentRequestId())); // the greeting
    Main::CurrentCharacter->MoveToXY(123, 234, 0, false);
    QTRY_VERIFY(Completed(completions, Main::CurrentCharacter->CurrentRequestId()));
    const QPoint place(123, 234);
    TakeLog();
    speech_->phrases.clear();

    Click(alpha);
    QCOMPARE(QString::fromStdString(Main::CurrentCharacter->Id()), QStringLiteral("Robby"));
    QCOMPARE(Main::CurrentCharacterName, std::string("Robby"));
    QCOMPARE(form_->MSAgent1->Characters()->Count(), 1);
    QCOMPARE(TakeCharacterLog(), (QStringList{"Alpha_2 _OpenPackForm peedy", "Alpha_2 _Startup Robby"}));
    QCOMPARE(speech_->phrases.size(), 2);
    QCOMPARE(speech_->phrases[0].text, QStringLiteral("Tere, minu nimi on Robby."));
    QCOMPARE(speech_->phrases[0].recording, folder_->Path() + "Agent\\Robby.wav");
    QVERIFY2(Completed(completions, speech_->phrases[0].requestId),
             "the click went on before Robby's introduction");
    QCOMPARE(speech_->phrases[1].text, QStringLiteral("Intro of Alpha_2"));
    QTRY_COMPARE(CharacterPosition(), place);
    QVERIFY(Main::CurrentCharacter->Visible());

    Click(beta);
    QCOMPARE(QString::fromStdString(Main::CurrentCharacter->Id()), QStringLiteral("Peedy"));
    QCOMPARE(Main::CurrentCharacterName, std::string("Peedy"));
    QCOMPARE(form_->MSAgent1->Characters()->Count(), 1);
    QCOMPARE(TakeCharacterLog(), (QStringList{"Beta_2 _OpenPackForm Robby", "Beta_2 _Startup Peedy"}));
    QCOMPARE(speech_->phrases.size(), 3);
    QCOMPARE(speech_->phrases[2].text, QStringLiteral("Intro of Beta_2"));
    QTRY_COMPARE(CharacterPosition(), place);
    QVERIFY(Main::CurrentCharacter->Visible());

    Click(alpha);
    QCOMPARE(QString::fromStdString(Main::CurrentCharacter->Id()), QStringLiteral("Robby"));
    QCOMPARE(TakeCharacterLog(), (QStringList{"Alpha_2 _OpenPackForm Peedy", "Alpha_2 _Startup Robby"}));
    QVERIFY2(speech_->phrases.size() == 3, "Robby or the game introduced himself a second time");
    QTRY_COMPARE(CharacterPosition(), place);
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_FillButton", "_OpenPackForm", "_Startup"}) +
                            Calls("Alpha_2", {"_ClosePackForm", "~window"}) +
                            Calls("Beta_2", {"_FillButton", "_OpenPackForm", "_Startup"}) +
                            Calls("Beta_2", {"_ClosePackForm", "~window"}) +
                            Calls("Alpha_2", {"_FillButton", "_OpenPackForm", "_Startup"}));
}

// While a click runs (here: as it speaks the introduction) the game buttons and the close
// button are off, so a second click starts nothing; at its end AgentBusy is low, also when a
// game that closed during its own wait had left it raised.
void TestPluginHost::clickShutsOutASecondClick()
{
    AddPackage("Alpha_2.bpl");
    AddPackage("Beta_2.bpl");
    Start();
    const int alpha = SlotOf("Alpha_2.bpl"), beta = SlotOf("Beta_2.bpl");
    TakeLog();
    QStringList enabled, secondClick;
    bool looked = false;
    speech_->onPhrase = [&](const SpokenPhrase &) {
        if (std::exchange(looked, true))
            return; // a second click that did run speaks too
        for (int s : {alpha, beta})
            if (form_->GameButtons[s]->isEnabled())
                enabled << QString::fromStdString(form_->PackageFiles[s]);
        if (form_->BClose->isEnabled())
            enabled << "BClose";
        TakeLog();
        Click(beta);
        secondClick = TakeLog();
    };
    watchdog_->Watch(nullptr); // the flag raised here is no wait of the shell's
    form_->AgentBusy = true;
    Click(alpha);
    QVERIFY(looked);
    QVERIFY2(enabled.isEmpty(), qPrintable("enabled during the click: " + enabled.join(", ")));
    QVERIFY2(secondClick.isEmpty(), qPrintable("a second click ran: " + secondClick.join(", ")));
    QVERIFY2(!form_->AgentBusy, "AgentBusy is still raised after the click");
    QVERIFY(form_->GameButtons[alpha]->isEnabled() && form_->GameButtons[beta]->isEnabled());
    QVERIFY(form_->BClose->isEnabled());
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_Startup"}));
}

void TestPluginHost::inputQueuedDuringAClickIsDropped_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("gameKeys");
    QTest::newRow("second click of a double click") << "game button" << 0;
    QTest::newRow("click on the close button") << "close button" << 0;
    QTest::newRow("key press") << "key" << 0;
    QTest::newRow("key press into the game just opened") << "game key" << 1;
}

// Input made while a click runs waits in the queue (the handshake sleeps its second without
// handling messages) and comes after the click has returned; input for the shell is let go by:
// the game opens once, its introduction plays to the end, and the shell runs on. A key typed
// into the game window, once it is open, reaches the game.
void TestPluginHost::inputQueuedDuringAClickIsDropped()
{
    QFETCH(QString, input);
    QFETCH(int, gameKeys);
    AddPackage("Alpha_2.bpl");
    folder_->AddCharacters();
    Start();
    QSignalSpy completions(form_->MSAgent1, &TMSAgent::RequestComplete);
    TKvShapedButton *game = form_->GameButtons[1];
    TakeLog();
    speech_->phrases.clear();
    KeyCounter keysOfGame;
    if (input == "game button") {
        QueueClick(game);
    } else if (input == "close button") {
        QueueClick(form_->BClose);
    } else if (input == "key") {
        QueueKey(form_->windowHandle());
    } else {
        // "3. samm" comes just after _OpenPackForm: the game window is there, the click runs on.
        folder_->Write("tuvilo_2.ini", "[Translations]\r\nTest=4\r\n");
        SetShowMessageHook([&](const std::string &text) {
            if (text != "3. samm")
                return;
            Main::GameForm->installEventFilter(&keysOfGame);
            QueueKey(Main::GameForm->windowHandle());
        });
    }

    form_->ModButtonClick(game);
    QCoreApplication::sendPostedEvents(); // whatever is left acts now
    QVERIFY2(form_ && !form_->ShuttingDown, "the shell closed");
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_FillButton", "_OpenPackForm", "_Startup"}));
    QCOMPARE(speech_->phrases.size(), 1);
    const int intro = speech_->phrases[0].requestId;
    QTRY_VERIFY(Completed(completions, intro));
    QCOMPARE(StatusOf(completions, intro), int(TMSAgent::RequestSucceeded));
    QVERIFY(game->isEnabled() && form_->BClose->isEnabled());
    QCOMPARE(keysOfGame.presses, gameKeys);
}

void TestPluginHost::debugMessagesFollowTheLevel_data()
{
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QStringList>("trace");
    const QString fill = "Alpha_2 _FillButton", open = "Alpha_2 _OpenPackForm", start = "Alpha_2 _Startup";
    QTest::newRow("none") << QByteArray() << QStringList{fill, open, start};
    QTest::newRow("1") << QByteArray("1") << QStringList{fill, open, start};
    QTest::newRow("2") << QByteArray("2") << QStringList{"1. samm", fill, open, start};
    QTest::newRow("5") << QByteArray("5")
                       << QStringList{"1. samm", "2. samm", "4. samm", fill, open, "3. samm", start};
    QTest::newRow("10") << QByteArray("10")
                        << QStringList{"1. samm", "2. samm", "4. samm", fill,      "5. samm", open,
                                       "3. samm", "6. samm", "7. samm", "8. samm", start,     "9. samm"};
}

// The messages interleave with the game's calls; the level is read at the click.
void TestPluginHost::debugMessagesFollowTheLevel()
{
    QFETCH(QByteArray, level);
    QFETCH(QStringList, trace);
    AddPackage("Alpha_2.bpl");
    Start();
    TakeLog();
    if (!level.isEmpty())
        folder_->Write("tuvilo_2.ini", "[Translations]\r\nTest=" + level + "\r\n");
    QStringList seen;
    SetShowMessageHook([&](const std::string &text) { seen << TakeLog() << QString::fromStdString(text); });
    Click(1);
    seen << TakeLog();
    QCOMPARE(seen, trace);
}

void TestPluginHost::failingOrMissingEntryPoints_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QStringList>("clickCalls");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("introduced");
    QTest::addColumn<QStringList>("closeCalls");

    const QString F = "_FillButton", O = "_OpenPackForm", S = "_Startup", C = "_ClosePackForm", W = "~window";
    QTest::newRow("_FillButton fails")
        << "TestGame_2" << QByteArray("_FillButton") << QStringList{F} << false << false << QStringList{C};
    QTest::newRow("_OpenPackForm fails") << "TestGame_2" << QByteArray("_OpenPackForm") << QStringList{F, O}
                                         << false << false << QStringList{C};
    QTest::newRow("_Startup fails") << "TestGame_2" << QByteArray("_Startup") << QStringList{F, O, S} << true
                                    << true << QStringList{C, W};
    QTest::newRow("_ClosePackForm fails") << "TestGame_2" << QByteArray("_ClosePackForm")
                                          << QStringList{F, O, S} << true << true << QStringList{C, W};
    QTest::newRow("no _OpenPackForm")
        << "TestGameNoOpen_2" << QByteArray() << QStringList{F, S} << false << true << QStringList{C};
    QTest::newRow("no _Startup") << "TestGameNoStartup_2" << QByteArray() << QStringList{F, O} << true << true
                                 << QStringList{C, W};
    QTest::newRow("no _ClosePackForm")
        << "TestGameNoClose_2" << QByteArray() << QStringList{F, O, S} << true << true << QStringList{W};
}

// A failing or missing entry point never takes the shell down nor leaves it hanging, and no
// window of a game outlives its package.
void TestPluginHost::failingOrMissingEntryPoints()
{
    QFETCH(QString, variant);
    QFETCH(QByteArray, failing);
    QFETCH(QStringList, clickCalls);
    QFETCH(bool, windowOpen);
    QFETCH(bool, introduced);
    QFETCH(QStringList, closeCalls);
    AddPackage("Alpha_2.bpl", variant);
    Start();
    QCOMPARE(form_->PackageCount, 2);
    TakeLog();
    speech_->phrases.clear();
    if (!failing.isEmpty())
        folder_->Write("testgame.ini", "[Alpha_2]\r\nThrow=" + failing + "\r\n");

    Click(1);
    QCOMPARE(TakeLog(), Calls("Alpha_2", clickCalls));
    QCOMPARE(Main::GameForm && Main::GameForm->isVisible(), windowOpen);
    QCOMPARE(speech_->phrases.size(), introduced ? 1 : 0);
    QVERIFY(form_->GameButtons[1]->isEnabled() && form_->BClose->isEnabled());

    QVERIFY2(CloseBounded(), "the close handshake waited for a game window that was never asked to close");
    QCOMPARE(TakeLog(), Calls("Alpha_2", closeCalls));
    QVERIFY(!StillLoaded("Alpha_2.bpl"));
}

// Slots 1 to 29: a thirtieth package is not loaded at all.
void TestPluginHost::atMostTwentyNineGames()
{
    QStringList games;
    for (int i = 1; i <= 30; ++i) {
        games << QStringLiteral("Game%1_2.bpl").arg(i, 2, 10, QChar('0'));
        AddPackage(games.last());
    }
    Start();
    QCOMPARE(form_->PackageCount, 30);
    QCOMPARE(form_->GameButtons[29]->geometry().top(), 70 + 60 * 28);
    QCOMPARE(TakeLog().size(), 29);
    const QString last = Listed(games).last();
    QCOMPARE(SlotOf(last), 0);
    QVERIFY(!StillLoaded(last));
}

// A close from outside while the click pumps messages (here: inside its debug message) waits
// until the click has returned, and is then carried out when the message loop is idle.
void TestPluginHost::closeFromOutsideWaitsForTheClick()
{
    AddPackage("Alpha_2.bpl");
    Start();
    TakeLog();
    folder_->Write("tuvilo_2.ini", "[Translations]\r\nTest=2\r\n");
    bool deferred = false;
    SetShowMessageHook([&](const std::string &) {
        form_->close();
        deferred = form_->isVisible() && !form_->ShuttingDown;
    });
    Click(1);
    QVERIFY(deferred);
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_FillButton", "_OpenPackForm", "_Startup"}));
    QVERIFY(form_ && !form_->ShuttingDown);

    QTestEventLoop loop;
    connect(form_, &QObject::destroyed, &loop, &QTestEventLoop::exitLoop);
    loop.enterLoop(10);
    QVERIFY(form_.isNull());
    QCOMPARE(TakeLog(), Calls("Alpha_2", {"_ClosePackForm", "~window"}));
    QVERIFY(!StillLoaded("Alpha_2.bpl"));
}

QTEST_MAIN(TestPluginHost)
#include "tst_plugin_host.moc"
