#include "TFMathForm.h"

#include "AgentLink.h"
#include "Application.h"
#include "CodePage.h"
#include "GameHost.h"
#include "KeyRules.h"
#include "PackageGlobals.h"
#include "TGIFImage.h"
#include "TIniFile.h"
#include "TKvThread.h"
#include "TWordLabel.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>
#include <chrono>

namespace PICGAME_NS {

long long NowSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TFMathForm::TFMathForm(QWidget *owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint)
{
    createComponents();
    MainIni = std::make_unique<TIniFile>(AppDir + "tuvilo_2.ini");
    const std::string language = MainIni->ReadString("Common", "Language", "EW");
    LabelsIni = std::make_unique<TIniFile>(AppDir + "labels_" + language + ".ini");
    VoicesIni = std::make_unique<TIniFile>(AppDir + "voices_" + language + ".ini");
    SoundMode = MainIni->ReadInteger("Words", "Sound", 1);
}

void TFMathForm::createComponents()
{
    setFixedSize(FormWidth, FormHeight);

    MPanel1 = new QFrame(this);
    MPanel1->setGeometry(0, 0, FormWidth, FormHeight);
    MPanel1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    MPanel1->setAutoFillBackground(true);
    QPalette white = MPanel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    MPanel1->setPalette(white);

    GIF = new TGIFImage(MPanel1);
    GIF->setGeometry(76, 4, 433, 423);
    GIF->SetAnimate(true);
    GIF->SetAutoSize(true);
    GIF->SetCenter(true);
    GIF->SetLoop(false);
    GIF->SetStretch(false);

    Allkiri = new TWordLabel(MPanel1);
    Allkiri->setGeometry(LabelLeft, LabelTop, 377, 41);
    Allkiri->setAlignment(Qt::AlignCenter);
    QFont font(QString::fromLatin1(LabelDesignedFace));
    font.setPixelSize(37);
    font.setItalic(true);
    font.setBold(LabelBold);
    Allkiri->setFont(font);

    KvThread1 = new TKvThread(this);
    KvThread1->OnExecute = [this](TKvThread *thread) { KvThread1Execute(thread); };
    KvThread1->OnTerminate = [this] { KvThread1Terminate(); };
}

// The first showing sets up the word label and then takes the designed place, the middle of
// the screen.
void TFMathForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + std::max(0, (area.width() - width()) / 2),
             area.y() + std::max(0, (area.height() - height()) / 2));
    }
}

void TFMathForm::FormShow()
{
    const std::string face = MainIni->ReadString("Words", "Font", "Lucida Handwriting Italic");
    if (!face.empty()) {
        QFont font = Allkiri->font();
        font.setFamily(FromAnsi(face));
        Allkiri->setFont(font);
    }
    Allkiri->SetCharset(face == "Script" ? TWordLabel::OemCharset : TWordLabel::BalticCharset);
    const int charset = MainIni->ReadInteger("Words", "Charset", -1);
    if (charset >= 0)
        Allkiri->SetCharset(charset & 0xFF);
    PictureIndex = -10;
}

// Every character goes to the worker, control characters included; it alone judges them.
void TFMathForm::keyPressEvent(QKeyEvent *event)
{
    for (const char key : KeyBytes(event->key(), event->text()))
        FormKeyPress(key);
    event->accept();
}

void TFMathForm::FormKeyPress(char key)
{
    KeyQueue.Push(key);
}

void TFMathForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// While the worker runs the window must stay: it may be inside a step that uses the window.
// The refused close is asked again by KvThread1Terminate once the worker has ended.
bool TFMathForm::FormCloseQuery()
{
    AgentStopAll();
    GameRunning = false;
    KvThread1->Terminate();
    if (!KvThread1->Running())
        return true;
    Sleep(200);
    return false;
}

void TFMathForm::FormClose()
{
    GameRunning = false;
    setAttribute(Qt::WA_DeleteOnClose);
}

void TFMathForm::KvThread1Terminate()
{
    close();
}

void TFMathForm::ShowPicSync()
{
    ShowNextPicture();
}

TFMathForm::~TFMathForm()
{
    if (HostForm)
        HostForm->Tag = IGameHost::GameClosedTag;
    // Normally the worker has ended already. If not, end it without running any more of its
    // steps: they would use this window while it goes.
    GameRunning = false;
    delete KvThread1;
    KvThread1 = nullptr;
    MainIni.reset();
    LabelsIni.reset();
    VoicesIni.reset();
    KeyQueue.Clear();
    if (FMathForm == this)
        FMathForm = nullptr;
    AgentCharacter = nullptr;
}

void TFMathForm::enableCloseButton(bool enable)
{
    if (HostForm && HostForm->BClose)
        HostForm->BClose->setEnabled(enable);
}

} // namespace PICGAME_NS
