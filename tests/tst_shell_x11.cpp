// The shell on a real X display (run under xvfb-run): the character and its balloon stay above
// a game window opened after them, and a click on the balloon reaches the game button beneath.
// Without a window manager the stacking the shell asks for is exactly what the server shows.
#include "ShellFixture.h"

#include "TAgentCharacter.h"
#include "TKvShapedButton.h"
#include "TMSAgent.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <memory>
#include <typeinfo>

using Main::TForm1;

namespace {

// The agent's own windows, told apart by their classes.
QWidget *AgentWindow(const char *className)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && std::strstr(typeid(*window).name(), className))
            return window;
    return nullptr;
}

} // namespace

class TestShellX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void characterStaysAboveAndLetsClicksThrough();

private:
    bool Viewable(QWidget *window) const;
    int StackIndex(QWidget *window) const; // bottom to top; -1 when not a child of the root
    void ClickAt(QPoint point) const;

    Display *display_ = nullptr; // a connection of the test's own, as another client sees the screen
};

void TestShellX11::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display: run under xvfb-run (not found when the build was configured)");
    display_ = XOpenDisplay(nullptr);
    QVERIFY(display_);
    int event = 0, error = 0, major = 0, minor = 0;
    QVERIFY2(XTestQueryExtension(display_, &event, &error, &major, &minor), "the X server lacks XTEST");
    UseQuickSilentAgent();
}

void TestShellX11::cleanupTestCase()
{
    if (display_)
        XCloseDisplay(display_);
}

bool TestShellX11::Viewable(QWidget *window) const
{
    XWindowAttributes attributes{};
    return window && XGetWindowAttributes(display_, window->winId(), &attributes) &&
           attributes.map_state == IsViewable;
}

int TestShellX11::StackIndex(QWidget *window) const
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!window || !XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == window->winId())
            index = static_cast<int>(i);
    XFree(children);
    return index;
}

void TestShellX11::ClickAt(QPoint point) const
{
    XTestFakeMotionEvent(display_, -1, point.x(), point.y(), CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

void TestShellX11::characterStaysAboveAndLetsClicksThrough()
{
    ShellFolder folder;
    QVERIFY(QFile::copy(QStringLiteral(TEST_PLUGIN_DIR "TestGame_2.bpl"), folder.FilePath("Alpha_2.bpl")));
    folder.AddCharacters();
    SpeechRecorder speech;
    QPointer<TForm1> form = StartShell(folder);
    QSignalSpy completions(form->MSAgent1, &TMSAgent::RequestComplete);
    TAgentCharacter *character = Main::CurrentCharacter;
    QTRY_VERIFY(Completed(completions, character->CurrentRequestId())); // the greeting
    TKvShapedButton *button = form->GameButtons[1];
    const QPoint target = button->mapToGlobal(button->rect().center());

    // The balloon of a long phrase, moved so that its middle lies on the game button.
    TMSAgent::SetTimeScale(1.0);
    const std::string phrase = "Vaata, siin on nupp, millega saab mangu alustada. Proovi!";
    character->Speak(phrase);
    QTRY_VERIFY(AgentWindow("SpeechBalloon"));
    const QPoint shift = target - AgentWindow("SpeechBalloon")->geometry().center();
    character->StopAll();
    character->MoveToXY(character->Left() + shift.x(), character->Top() + shift.y(), 0, false);
    character->Speak(phrase);
    QTRY_VERIFY(AgentWindow("SpeechBalloon") && AgentWindow("SpeechBalloon")->geometry().contains(target));
    QWidget *balloon = AgentWindow("SpeechBalloon");
    QVERIFY2(balloon->mask().isEmpty() || balloon->mask().contains(balloon->mapFromGlobal(target)),
             "the balloon is see-through where the test clicks");
    QTRY_VERIFY(Viewable(balloon) && StackIndex(balloon) > StackIndex(form));

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    ClickAt(target);
    QTRY_VERIFY2_WITH_TIMEOUT(clicked.count() == 1,
                              "a click on the balloon did not reach the game button beneath", 10000);
    QVERIFY(Main::GameForm);

    // The game window came up above the shell after the character; the introduction that
    // follows brings the character and its balloon above it again.
    QWidget *game = Main::GameForm;
    QCOMPARE(speech.phrases.last().text, QStringLiteral("Intro of Alpha_2"));
    QTRY_VERIFY(Viewable(game) && StackIndex(game) > StackIndex(form));
    QTRY_VERIFY2_WITH_TIMEOUT(StackIndex(AgentWindow("CharacterWindow")) > StackIndex(game),
                              "the character stays beneath the game window opened after it", 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(StackIndex(AgentWindow("SpeechBalloon")) > StackIndex(game),
                              "the balloon stays beneath the game window opened after it", 10000);

    TMSAgent::SetTimeScale(0.01);
    CloseShell(form);
    QTRY_VERIFY(form.isNull());
}

QTEST_MAIN(TestShellX11)
#include "tst_shell_x11.moc"
