#include "Main.h"

#include "Application.h"
#include "ChildLock.h"
#include "CodePage.h"
#include "FrameArt.h"
#include "TAgentCharacter.h"
#include "TKvShapedButton.h"
#include "TMSAgent.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace Main {

TForm1 *Form1 = nullptr;
std::string AppDir;
std::string LanguageCode;
std::unique_ptr<TIniFile> MainIni;
std::unique_ptr<TIniFile> VoicesIni;
std::unique_ptr<TIniFile> LabelsIni;
std::string CurrentCharacterName;
bool RobbyIntroDue = true;
QPointer<QWidget> GameForm;
FillButtonFn FillButtonProc = nullptr;
OpenPackFormFn OpenPackFormProc = nullptr;
StartupFn StartupProc = nullptr;
ClosePackFormFn ClosePackFormProc = nullptr;

namespace {

// The designed client area; the close button keeps its distance from the right edge.
constexpr int DesignedWidth = 801;
constexpr int DesignedHeight = 726;
constexpr QRect DesignedCloseButton(712, 78, 61, 49);
constexpr int CloseButtonRightGap = DesignedWidth - DesignedCloseButton.right() - 1; // 28

const QColor Silver(0xc0, 0xc0, 0xc0);
const QColor TextColour(0x4a, 0x2a, 0x0e);

bool IsClickOrKey(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<std::string> FindGamePackages(const std::string &folder)
{
    std::vector<std::string> names;
    // No sorting: the buttons stand in the order the folder lists the packages.
    // Names on disk are in the file system's encoding, as AppDir is. Files of every attribute,
    // hidden ones too, but no FIFOs, devices or sockets: the loader would wait on them.
    QDirIterator it(QFile::decodeName(QByteArray::fromStdString(folder)), {QStringLiteral("*_2.bpl")},
                    QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names.push_back(QFile::encodeName(it.fileName()).toStdString());
    }
    return names;
}

TForm1::TForm1(QWidget *Owner, std::string programFolder)
    : QWidget(Owner, Qt::Window | Qt::FramelessWindowHint), programFolder_(std::move(programFolder))
{
    // The task bar shows the application title alone.
    setWindowTitle(FromAnsi(TApplication::Title()));
    // Hints show even before the window manager has made the window active (kiosk sessions).
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Silver);
    setPalette(palette);
    resize(DesignedWidth, DesignedHeight);

    MSAgent1 = new TMSAgent(this);
    MSAgent1->OnRequestComplete = [this](QObject *sender, int requestId, int status) {
        MSAgent1RequestComplete(sender, requestId, status);
    };

    pendingArt_ = std::async(std::launch::async, [] { return Art{MakeFrameImages(), MakeCloseGlyph()}; });

    BClose = new TKvShapedButton(this);
    IGameHost::BClose = BClose;
    BClose->setGeometry(DesignedCloseButton);
    BClose->setCursor(Qt::PointingHandCursor);
    connect(BClose, &QAbstractButton::clicked, this, [this] { BCloseClick(BClose); });
    connect(BClose, &TKvShapedButton::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
                FormMouseDown(BClose, button, modifiers, x, y);
            });

    Title = MakeLabel(19);
    Sub2 = MakeLabel(13);
    Sub1 = MakeLabel(13);
    Sub4 = MakeLabel(13);
    Sub3 = MakeLabel(13);
    Sub4->move(16, Sub4->y());
    Sub3->move(16, Sub3->y());

    // Maximised: the window covers the screen. Without a window manager only an explicit
    // geometry does that.
    setGeometry(screen()->geometry());
    Tag = ShellReadyTag;
    FormCreate(this);
}

// Also when the form goes without a close (tests, benchmarks): game windows first, then the
// packages whose code they run, and the child lock.
TForm1::~TForm1()
{
    UnloadPackages();
    // FormClose turns the lock off; a shown form that goes without a close must not leave the
    // desktop locked either.
    if (shown_ && !ShuttingDown)
        SetChildLock(false, this);
    CurrentCharacter = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

QLabel *TForm1::MakeLabel(int pixelHeight)
{
    auto *label = new QLabel(this);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(pixelHeight);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TextColour);
    label->setPalette(palette);
    return label;
}

std::string TForm1::ProgramFolder() const
{
    return programFolder_.empty() ? ::AppDir() : programFolder_;
}

void TForm1::FormCreate(QObject *)
{
    AppDir = ProgramFolder();
    PackageCount = 1;
}

// The start-up sequence; runs once, when the window is first shown.
void TForm1::FormShow(QObject *)
{
    AppDir = ProgramFolder();
    CurrentCharacterName = "Peedy";
    std::fill(std::begin(FirstClick), std::end(FirstClick), true);
    DiscoverGamePackages();
    SoundsDll = LoadLibrary(AppDir + "sounds.dll");
    Randomize();
    MainIni = std::make_unique<TIniFile>(AppDir + "tuvilo_2.ini");
    LanguageCode = MainIni->ReadString("Common", "Language", "EW");
    VoicesIni = std::make_unique<TIniFile>(AppDir + "voices_" + LanguageCode + ".ini");
    LabelsIni = std::make_unique<TIniFile>(AppDir + "labels_" + LanguageCode + ".ini");
    AgentStart();
    SetChildLock(true, this);
    SetTexts();
    LayOut();
    Greeting();
}

void TForm1::DiscoverGamePackages()
{
    for (const std::string &fileName : FindGamePackages(AppDir))
        LoadGamePackage(fileName);
}

QString TForm1::LabelText(const char *key, const QString &defaultText) const
{
    return FromAnsi(LabelsIni->ReadString("Labels", key, ToAnsi(defaultText)));
}

void TForm1::SetTexts()
{
    Title->setText(LabelText("2", QStringLiteral("TUVILA II  ver. 2.3")));
    Sub1->setText(LabelText("3", QStringLiteral("Õppemängud lastele")));
    Sub2->setText(LabelText("4", QStringLiteral("(c) 2026 Tuvila II tegijad")));
    Sub3->setText(LabelText("37", QString()));
    Sub4->setText(LabelText("38", QString()));
    BClose->SetHint(LabelText("5", QStringLiteral("Programmi sulgemine")));
    for (QLabel *label : {Title, Sub1, Sub2, Sub3, Sub4})
        label->adjustSize();
}

// Places the labels by the screen's size, once their sizes follow their texts. A title wider
// than the screen gets a negative left and is cut on both sides alike.
void TForm1::LayOut()
{
    const int SW = ScreenWidth();
    const int SH = ScreenHeight();
    Title->move(SW / 2 - Title->width() / 2, 10);
    Sub1->move(SW - Sub1->width() - 15, SH - Sub1->height() - Sub2->height() - 15);
    Sub2->move(SW - Sub2->width() - 15, SH - Sub2->height() - 15);
    Sub3->move(16, Sub1->y());
    Sub4->move(16, Sub2->y());
}

void TForm1::FormPaint(QObject *)
{
    TakeArt();
    QPainter painter(this);
    PaintFrame(painter, width(), height(), Images);
}

void TForm1::TakeArt()
{
    if (!pendingArt_.valid())
        return;
    Art art = pendingArt_.get();
    Images = std::move(art.images);
    BClose->SetGlyph(QPixmap::fromImage(std::move(art.closeGlyph)));
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == GameClosedEventType()) {
        WMGameClosed();
        return true;
    }
    return QWidget::event(event);
}

// Key preview: every key typed into this window reaches FormKeyDown before the focused control.
// Input left over from a click sequence is let go by here.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle())
        return QWidget::eventFilter(watched, event);
    if (droppingInput_ && IsClickOrKey(event->type()))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        FormKeyDown(this, key->key(), key->modifiers());
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    windowHandle()->installEventFilter(this);
    FormShow(this);
}

void TForm1::paintEvent(QPaintEvent *)
{
    FormPaint(this);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    BClose->move(width() - CloseButtonRightGap - BClose->width(), DesignedCloseButton.top());
}

void TForm1::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    FormMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
    QWidget::mousePressEvent(event);
}

} // namespace Main
