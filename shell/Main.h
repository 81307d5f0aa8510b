#pragma once
// The shell's main window: a borderless full-screen page with a painted picture frame, the
// title, two pairs of lines at the bottom corners, the column of game buttons and the close
// button. It is the host form that every game window belongs to.
#include "FramePainter.h"
#include "GameHost.h"
#include "Modules.h"
#include "TIniFile.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class TAgentCharacter;
class TKvShapedButton;
class TMSAgent;

namespace Main {

// What becomes of the form after FormClose.
enum TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm1 : public QWidget, public IGameHost
{
    Q_OBJECT
public:
    // programFolder: the folder of the program's files, with a trailing "/"; empty means the
    // folder of the running program (tests hand in a folder of their own).
    explicit TForm1(QWidget *Owner = nullptr, std::string programFolder = {});
    ~TForm1() override;

    QWidget *HostWidget() override { return this; }

    // Components.
    TMSAgent *MSAgent1 = nullptr;
    // Also IGameHost::BClose, which is the same button seen by the games as a plain widget.
    TKvShapedButton *BClose = nullptr;
    QLabel *Title = nullptr;
    QLabel *Sub2 = nullptr;
    QLabel *Sub1 = nullptr;
    QLabel *Sub4 = nullptr;
    QLabel *Sub3 = nullptr;
    FrameImages Images; // IList, HList and BList3

    // Event handlers.
    void FormShow(QObject *Sender);
    void FormClose(QObject *Sender, TCloseAction &Action);
    void FormKeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void BCloseClick(QObject *Sender);
    void FormPaint(QObject *Sender);
    void FormCreate(QObject *Sender);
    void FormMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MSAgent1RequestComplete(QObject *Sender, int RequestID, int Status);
    void ModButtonClick(QObject *Sender);

    // The plug-in host (PluginHost.cpp).
    void LoadGamePackage(const std::string &FileName);
    void CloseCurrentGame();
    void EnableGameButtons(bool Enable);
    void WMGameClosed();
    // SIGTERM and the like: the ordinary shutdown, as soon as no handler runs, without waiting
    // for speech.
    void CloseOnSignal();

    // The agent control (AgentControl.cpp).
    void AgentStart();
    void Greeting();
    void SwitchCharacter(const std::string &Name);
    // Waits until the character's latest request has completed, pumping messages. Only the
    // goodbye's wait goes on when shutdown has begun.
    void WaitForAgent(bool EndOnShutdown = true);
    void Goodbye();

    // State shared by start-up, the plug-in host and the agent control.
    int LastRequestId = 0;
    bool ShuttingDown = false;
    bool SignalledToQuit = false; // ends every agent wait, the goodbye's too
    HMODULE SoundsDll = nullptr;
    static constexpr int SlotCount = 30; // slot 0 stays empty
    TKvShapedButton *GameButtons[SlotCount] = {};
    std::string PackageFiles[SlotCount];
    HMODULE PackageHandles[SlotCount] = {};
    bool FirstClick[SlotCount] = {};
    int PackageCount = 0;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *MakeLabel(int pixelHeight);
    std::string ProgramFolder() const;
    void DiscoverGamePackages();
    void SetTexts();
    void LayOut();
    QString LabelText(const char *key, const QString &defaultText) const;

    bool GameFormOpen() const;
    void BringGameToFront();
    void AddGameButton(int slot, const char *hint, const TBitmap &glyph);
    void RunClickBlock(int slot);
    void ShowStep(int level, int step);
    void DropInputMadeDuringTheClick();
    void FreeGameWindows();
    void UnloadPackages();
    void DeferClose();
    void RunDeferredClose();

    bool LoadCharacter(const std::string &id, const std::string &fileName);
    void UseNoCharacter();
    void SpeakPhrase(const std::string &text, const std::string &recording);

    // The pictures are drawn on a worker while the window starts; the first paint takes them.
    struct Art
    {
        FrameImages images;
        QImage closeGlyph;
    };
    void TakeArt();

    std::string programFolder_;
    bool shown_ = false;
    std::future<Art> pendingArt_;
    std::unique_ptr<TAgentCharacter> noCharacter_; // stands in while no character is loaded
    bool closeApproved_ = false;                   // the close runs now, not deferred
    QMetaObject::Connection deferredClose_;
    bool droppingInput_ = false; // input that reaches this window now goes no further
};

// State of the unit, one of each per process.
extern TForm1 *Form1;
extern std::string AppDir; // with a trailing "/"
extern std::string LanguageCode;
extern std::unique_ptr<TIniFile> MainIni;
extern std::unique_ptr<TIniFile> VoicesIni;
extern std::unique_ptr<TIniFile> LabelsIni;
extern TAgentCharacter *CurrentCharacter;
extern std::string CurrentCharacterName;
extern bool RobbyIntroDue;
extern QPointer<QWidget> GameForm;
extern FillButtonFn FillButtonProc;
extern OpenPackFormFn OpenPackFormProc;
extern StartupFn StartupProc;
extern ClosePackFormFn ClosePackFormProc;

// Sees every phrase the shell speaks, just after it was queued (text in code page 1257,
// recording as written); for tests.
extern std::function<void(const std::string &text, const std::string &recording)> SpeakHook;

// The game packages of a folder ("*_2.bpl" in any letter case), in the order the file system
// lists them.
std::vector<std::string> FindGamePackages(const std::string &folder);

} // namespace Main
