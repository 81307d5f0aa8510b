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

#include <future>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class TKvShapedButton;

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

    // Start-up steps that the plug-in host and the agent control carry out.
    void LoadGamePackage(const std::string &FileName);
    void AgentStart();
    void Greeting();
    void WMGameClosed();

    // State shared by start-up, the plug-in host and the agent control.
    int LastRequestId = 0;
    bool ShuttingDown = false;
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
};

// State of the unit, one of each per process.
extern TForm1 *Form1;
extern std::string AppDir; // with a trailing "/"
extern std::string LanguageCode;
extern std::unique_ptr<TIniFile> MainIni;
extern std::unique_ptr<TIniFile> VoicesIni;
extern std::unique_ptr<TIniFile> LabelsIni;
extern std::string CurrentCharacterName;
extern bool RobbyIntroDue;
extern QPointer<QWidget> GameForm;
extern FillButtonFn FillButtonProc;
extern OpenPackFormFn OpenPackFormProc;
extern StartupFn StartupProc;
extern ClosePackFormFn ClosePackFormProc;

// The game packages of a folder ("*_2.bpl" in any letter case), in the order the file system
// lists them.
std::vector<std::string> FindGamePackages(const std::string &folder);

} // namespace Main
