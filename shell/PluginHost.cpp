// The shell's side of the game packages: loading them with their buttons, the click that
// opens a game, the close handshake with it, and the shutdown.
#include "Main.h"

#include "Application.h"
#include "ChildLock.h"
#include "CodePage.h"
#include "Paths.h"
#include "TAgentCharacter.h"
#include "TKvShapedButton.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QThread>

namespace Main {

namespace {

constexpr int ButtonLeft = 24;
constexpr int ButtonTop = 70;
constexpr int ButtonPitch = 60;
constexpr int ButtonWidth = 61;
constexpr int ButtonHeight = 49;

template <typename Fn> Fn Resolve(HMODULE package, const char *name)
{
    return reinterpret_cast<Fn>(GetProcAddress(package, name));
}

// The texts a package writes into the shell's buffers; zero-filled, so a package that writes
// nothing gives empty texts.
struct ButtonTexts
{
    char agentName[AgentNameBufferSize] = {};
    char hint[HintBufferSize] = {};
    char intro[IntroBufferSize] = {};

    void Fill(FillButtonFn fill, TBitmap *glyph)
    {
        fill(agentName, hint, intro, glyph);
        agentName[sizeof agentName - 1] = hint[sizeof hint - 1] = intro[sizeof intro - 1] = '\0';
    }
};

} // namespace

// Start-up, per "*_2.bpl" found. A package that cannot be used is skipped without a word and
// its slot goes to the next one.
void TForm1::LoadGamePackage(const std::string &FileName)
{
    const int s = PackageCount;
    if (s >= SlotCount)
        return; // 29 games at most; further packages are not loaded
    try {
        PackageHandles[s] = LoadPackage(AppDir + FileName);
    } catch (...) {
        PackageHandles[s] = nullptr;
        return;
    }
    // Without a button the package is left loaded for the rest of the run: its initialisation
    // has run, and only the end of the program undoes it.
    const auto fill = Resolve<FillButtonFn>(PackageHandles[s], "_FillButton");
    if (!fill) {
        PackageHandles[s] = nullptr;
        return;
    }
    TBitmap glyph;
    ButtonTexts texts;
    try {
        texts.Fill(fill, &glyph);
    } catch (...) {
        PackageHandles[s] = nullptr;
        return;
    }
    AddGameButton(s, texts.hint, glyph);
    PackageFiles[s] = FileName;
    PackageCount = s + 1;
}

void TForm1::AddGameButton(int slot, const char *hint, const TBitmap &glyph)
{
    auto *button = new TKvShapedButton(this);
    button->setGeometry(ButtonLeft, ButtonTop + ButtonPitch * (slot - 1), ButtonWidth, ButtonHeight);
    button->AllowAllUp = false;
    button->SetGroupIndex(1);
    button->setCursor(Qt::PointingHandCursor);
    button->Tag = slot;
    button->SetGlyph(glyph.copy()); // nothing of the package's memory stays with the button
    button->SetHint(FromAnsi(hint));
    connect(button, &QAbstractButton::clicked, this, [this, button] { ModButtonClick(button); });
    connect(button, &TKvShapedButton::mousePressed, this,
            [this, button](Qt::MouseButton mouse, Qt::KeyboardModifiers modifiers, int x, int y) {
                FormMouseDown(button, mouse, modifiers, x, y);
            });
    button->show();
    GameButtons[slot] = button;
}

bool TForm1::GameFormOpen() const
{
    return GameForm && Tag != GameClosedTag;
}

// The game window is a window of its own: raising the shell would bury it.
void TForm1::BringGameToFront()
{
    GameForm->raise();
    GameForm->activateWindow();
}

// The click sequence: close the open game, open the chosen one, switch the character, let it
// introduce the game the first time, start play.
void TForm1::ModButtonClick(QObject *Sender)
{
    const auto *button = qobject_cast<TKvShapedButton *>(Sender);
    if (ShuttingDown || !button)
        return;
    EnableGameButtons(false);
    if (CurrentCharacter->Visible())
        CurrentCharacter->StopAll();
    CloseCurrentGame();
    try {
        RunClickBlock(button->Tag);
    } catch (...) {
        // A failing game ends the click where it failed; a window it opened stays open until
        // the next close handshake.
    }
    DropInputMadeDuringTheClick();
    EnableGameButtons(true);
}

// The buttons were off for the whole click, yet the window system kept what was clicked and
// typed meanwhile (the handshake's second of sleep handles no messages). That input is
// delivered now, while they are still off, and this window lets it go by: the second click of
// a double click must not close the game just opened, a press on the close button must not end
// the shell, a key must not cut the introduction short. Input into the game window is its own.
void TForm1::DropInputMadeDuringTheClick()
{
    droppingInput_ = true;
    QGuiApplication::sync();
    droppingInput_ = false;
}

void TForm1::ShowStep(int level, int step)
{
    if (level > step)
        ShowMessage(std::to_string(step) + ". samm");
}

void TForm1::RunClickBlock(int s)
{
    const int level = MainIni->ReadInteger("Translations", "Test", 0);
    ShowStep(level, 1);
    const HMODULE package = PackageHandles[s];
    OpenPackFormProc = Resolve<OpenPackFormFn>(package, "_OpenPackForm");
    FillButtonProc = Resolve<FillButtonFn>(package, "_FillButton");
    StartupProc = Resolve<StartupFn>(package, "_Startup");
    ClosePackFormProc = Resolve<ClosePackFormFn>(package, "_ClosePackForm");
    ShowStep(level, 2);
    ButtonTexts texts;
    if (FillButtonProc) {
        {
            TBitmap glyph;
            ShowStep(level, 4);
            texts.Fill(FillButtonProc, &glyph);
        }
        ShowStep(level, 5);
        if (OpenPackFormProc) {
            GameForm = OpenPackFormProc(this, CurrentCharacter, AppDir);
            ShowStep(level, 3);
            if (GameForm)
                BringGameToFront();
        }
        SwitchCharacter(texts.agentName);
    }
    ShowStep(level, 6);
    AgentBusy = false;
    if (FirstClick[s]) {
        CurrentCharacter->Play("Read");
        const std::string recording = ChangeFileExt(PackageFiles[s], ".wav");
        ShowStep(level, 7);
        SpeakPhrase(texts.intro, recording);
        FirstClick[s] = false;
        LastRequestId = CurrentCharacter->CurrentRequestId();
    }
    ShowStep(level, 8);
    if (StartupProc)
        StartupProc(CurrentCharacter); // its first speech queues behind the introduction
    ShowStep(level, 9);
}

// The close handshake. A game that cannot be asked to close (no _ClosePackForm) is not
// waited for.
void TForm1::CloseCurrentGame()
{
    try {
        bool asked = false;
        if (Tag != GameClosedTag && ClosePackFormProc) {
            if (CurrentCharacter->Visible())
                CurrentCharacter->StopAll();
            ClosePackFormProc();
            asked = true;
        }
        Sleep(1000);
        // The window is destroyed by the messages handled here; GameForm also lets go of a
        // window destroyed without a word.
        while (asked && GameFormOpen()) {
            Sleep(1);
            ProcessMessages();
        }
        Tag = ShellReadyTag;
        ClosePackFormProc = nullptr;
        GameForm = nullptr;
    } catch (...) {
        // The sequence that called goes on all the same.
    }
}

void TForm1::EnableGameButtons(bool Enable)
{
    for (int s = 1; s < PackageCount; ++s)
        if (GameButtons[s])
            GameButtons[s]->setEnabled(Enable);
    BClose->setEnabled(Enable);
}

void TForm1::FormMouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (!GameFormOpen())
        return;
    try {
        BringGameToFront();
    } catch (...) {
    }
}

void TForm1::BCloseClick(QObject *)
{
    if (GameFormOpen())
        BringGameToFront();
    closeApproved_ = true;
    close();
    closeApproved_ = false;
}

void TForm1::WMGameClosed()
{
    GameForm = nullptr;
}

// The shutdown: the game closes, the agent says goodbye, the packages go, and the form frees
// itself, which ends the program.
void TForm1::FormClose(QObject *, TCloseAction &Action)
{
    if (ShuttingDown) {
        Action = caNone;
        return;
    }
    try {
        EnableGameButtons(false);
        ShuttingDown = true;
        CloseCurrentGame();
        Goodbye();
        UnloadPackages();
        MainIni.reset();
        VoicesIni.reset();
        FreeLibrary(SoundsDll);
        SoundsDll = nullptr;
        AgentBusy = false;
    } catch (...) {
    }
    // Also after a failure: the lock must not outlive the shell.
    SetChildLock(false, this);
    Action = caFree;
}

// A game window the game could not be asked to close, or that failed to close, is freed here:
// nothing of a package may outlive it.
void TForm1::FreeGameWindows()
{
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->isWindow())
            delete child;
}

void TForm1::UnloadPackages()
{
    FreeGameWindows();
    FillButtonProc = nullptr;
    OpenPackFormProc = nullptr;
    StartupProc = nullptr;
    ClosePackFormProc = nullptr;
    for (int s = 1; s < PackageCount; ++s) {
        if (!PackageHandles[s])
            continue;
        UnloadPackage(PackageHandles[s]);
        PackageHandles[s] = nullptr;
    }
}

// A close from outside (window manager, task bar, quit) may come while a click sequence or a
// game's handler pumps messages; unloading the packages then would pull code from under them.
// Such a close is carried out when the program's own message loop is next idle, with nothing
// else on the stack.
void TForm1::closeEvent(QCloseEvent *event)
{
    if (!closeApproved_ && !ShuttingDown) {
        event->ignore();
        DeferClose();
        return;
    }
    TCloseAction action = caHide;
    FormClose(this, action);
    if (action == caNone) {
        event->ignore();
        return;
    }
    if (action == caFree)
        setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void TForm1::CloseOnSignal()
{
    SignalledToQuit = true;
    if (!ShuttingDown)
        DeferClose();
}

void TForm1::DeferClose()
{
    if (deferredClose_)
        return;
    deferredClose_ = connect(QAbstractEventDispatcher::instance(thread()),
                             &QAbstractEventDispatcher::aboutToBlock, this, &TForm1::RunDeferredClose);
}

// The dispatcher is about to sleep: at the outermost loop level no handler is running.
void TForm1::RunDeferredClose()
{
    if (QThread::currentThread()->loopLevel() != 1 && !ShuttingDown)
        return; // a modal box or another nested loop is open
    disconnect(deferredClose_);
    deferredClose_ = {};
    if (ShuttingDown)
        return; // the close button came first
    closeApproved_ = true;
    close();
    closeApproved_ = false;
}

} // namespace Main
