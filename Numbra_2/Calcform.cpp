/*
 * Builds the arithmetic game's window: fixed-position child widgets on a white panel, captions
 * read from language-specific ini files, centring on the first show, and close handling. Key
 * presses are only turned into characters and queued in KeyQueue; Timer1's handler, Timer1Timer,
 * takes them out and plays them. Closing runs FormCloseQuery and then FormClose, whose flag
 * decides whether the window deletes itself. The destructor reports the closing to the owner
 * through Tag and clears FCalcForm only when it still points here.
 */
#include "Calcform.h"

#include "CodePage.h"
#include "GameHost.h"
#include "PluginState.h"
#include "TGIFImage.h"
#include "TIniFile.h"
#include "Texts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace Calcform {

namespace {

// Returns a hidden label that scales its pixmap to the given box; it stays hidden until the caller
// shows it.
QLabel *picture(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *box = new QLabel(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, top, width, height);
    box->setScaledContents(true);
    box->hide();
    return box;
}

// Pictures stored with the window are read without the pixmap cache, which could hand out a
// picture of this package after it has been unloaded.
QLabel *storedPicture(QWidget *parent, const char *name, int left, int top, int width, int height,
                      const char *resource)
{
    QLabel *box = picture(parent, name, left, top, width, height);
    box->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/Numbra_2/") + QLatin1String(resource))));
    return box;
}

QLabel *caption(QWidget *parent, const char *name, int left, int top, int pixelSize, const QString &text)
{
    // adjustSize fits the label to the text in this font, so its width follows the caption.
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("Arial Black"));
    font.setWeight(QFont::Black); // where fontconfig substitutes another face, keep it heavy
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The GIF loops but starts still; answerCorrect and answerWrong switch SetAnimate on and off.
TGIFImage *animation(QWidget *parent, const char *name, int left, int top, int width, int height,
                     const char *resource)
{
    auto *gif = new TGIFImage(parent);
    gif->setObjectName(QLatin1String(name));
    gif->setGeometry(left, top, width, height);
    gif->LoadFromFile(QStringLiteral(":/Numbra_2/") + QLatin1String(resource));
    gif->SetLoop(true);
    gif->SetAnimate(false);
    return gif;
}

// What a key gives as typed characters, in code page 1257 like every text of the system.
std::string typedCharacters(const QKeyEvent &event)
{
    // These four keys give fixed control characters; any other key goes through ToAnsi of its
    // text, which is empty for a bare modifier such as Shift, so such a key queues nothing.
    switch (event.key()) {
    case Qt::Key_Backspace:
        return "\b";
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return "\r";
    case Qt::Key_Escape:
        return "\x1b";
    default:
        return ToAnsi(event.text());
    }
}

} // namespace

// A right-aligned label keeps its right edge when its caption changes.
void TFCalcForm::setRightAlignedText(QLabel *label, const QString &text)
{
    // For example, a label at x 464 and 100 wide has its right edge at 564; if the new text makes
    // it 80 wide, it moves to x 484.
    const int right = label->x() + label->width();
    label->setText(text);
    label->adjustSize();
    label->move(right - label->width(), label->y());
}

TFCalcForm::TFCalcForm(IGameHost *owner)
    : QWidget(owner->HostWidget(), Qt::Window | Qt::FramelessWindowHint), owner_(owner)
{
    // Must run first: Label1 and Label2 are set below.
    createComponents();
    // The plug-in's folder is the one the shell handed to _OpenPackForm: the shell's own.
    MainIni = std::make_unique<TIniFile>(AppDir + "tuvilo_2.ini");
    // The language code picks the labels and voices files, so "EW" reads labels_EW.ini and
    // voices_EW.ini.
    const std::string language = MainIni->ReadString("Common", "Language", "EW");
    LabelsIni = std::make_unique<TIniFile>(AppDir + "labels_" + language + ".ini");
    VoicesIni = std::make_unique<TIniFile>(AppDir + "voices_" + language + ".ini");
    // Label1 grows to the right from its left edge, while Label2 keeps its right edge.
    Label1->setText(
        FromAnsi(LabelsIni->ReadString("Labels", CorrectCaptionKey, Ansi(CorrectCaptionDefault))));
    Label1->adjustSize();
    setRightAlignedText(
        Label2, FromAnsi(LabelsIni->ReadString("Labels", WrongCaptionKey, Ansi(WrongCaptionDefault))));
}

TFCalcForm::~TFCalcForm()
{
    owner_->Tag = IGameHost::GameClosedTag;
    // Compared first, so a pointer that already refers to a newer window is kept.
    if (FCalcForm == this)
        FCalcForm = nullptr;
}

void TFCalcForm::createComponents()
{
    setObjectName(QStringLiteral("FCalcForm"));
    setFixedSize(611, 377);
    setFocusPolicy(Qt::StrongFocus);

    MPanel1 = new QFrame(this);
    MPanel1->setObjectName(QStringLiteral("MPanel1"));
    MPanel1->setGeometry(0, 0, 611, 377);
    MPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MPanel1->setLineWidth(2);
    MPanel1->setAutoFillBackground(true);
    QPalette white = MPanel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    MPanel1->setPalette(white);

    Timer1 = new QTimer(this);
    // Set to 100 ms but not started here.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TFCalcForm::Timer1Timer);

    Correct = animation(MPanel1, "Correct", 12, 252, 94, 118, "correct.gif");
    False = animation(MPanel1, "False", 508, 252, 96, 119, "false.gif");
    CLabel = caption(MPanel1, "CLabel", 112, 280, 64, QStringLiteral("0"));
    FLabel = caption(MPanel1, "FLabel", 452, 280, 64, QStringLiteral("0"));
    Label1 = caption(MPanel1, "Label1", 24, 208, 32, QString::fromUtf8(CorrectCaptionDefault));
    Label2 = caption(MPanel1, "Label2", 464, 208, 32, QString::fromUtf8(WrongCaptionDefault));
    AStop = new QLabel(QStringLiteral("Agentstop"), MPanel1);
    AStop->setObjectName(QStringLiteral("AStop"));
    AStop->setGeometry(272, 176, 48, 13);
    AStop->hide();
    // The digit boxes stay empty until loadDigit fills them; Plus, Minus, Multi and Divide share
    // one place, and showExercise shows one and moves them all.
    Num1 = picture(MPanel1, "Num1", 4, 20, 80, 100);
    Equal = storedPicture(MPanel1, "Equal", 388, 48, 40, 50, "equal.jpg");
    Plus = storedPicture(MPanel1, "Plus", 168, 44, 40, 50, "plus.jpg");
    Multi = storedPicture(MPanel1, "Multi", 168, 44, 40, 50, "multi.jpg");
    Num2 = picture(MPanel1, "Num2", 84, 20, 80, 100);
    Minus = storedPicture(MPanel1, "Minus", 168, 44, 40, 50, "minus.jpg");
    Divide = storedPicture(MPanel1, "Divide", 168, 44, 40, 50, "divide.jpg");
    Num3 = picture(MPanel1, "Num3", 220, 20, 80, 100);
    Num4 = picture(MPanel1, "Num4", 300, 20, 80, 100);
    Num5 = picture(MPanel1, "Num5", 434, 20, 80, 100);
    Num6 = picture(MPanel1, "Num6", 514, 20, 80, 100);
    // Question covers the answer place Num5 until a digit is typed.
    Question = storedPicture(MPanel1, "Question", 434, 20, 80, 100, "question.jpg");
}

void TFCalcForm::showEvent(QShowEvent *event)
{
    // Designed to come up in the middle of the screen, whatever place it was given before.
    if (!shown_ && screen()) {
        // Centring happens only once; with no screen yet, it is tried again at the next show. On a
        // 1920 x 1080 screen at 0,0 the window goes to 654, 351.
        shown_ = true;
        const QRect s = screen()->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    QWidget::showEvent(event);
}

void TFCalcForm::keyPressEvent(QKeyEvent *event)
{
    // A key may give several characters; each is queued in order.
    for (char key : typedCharacters(*event))
        FormKeyPress(key);
}

void TFCalcForm::FormKeyPress(char &Key)
{
    // Only queued here, so that Timer1Timer handles keys one at a time outside the agent wait.
    KeyQueue.push_back(Key);
}

void TFCalcForm::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    bool freeOnClose = false;
    FormClose(freeOnClose);
    // FormClose sets the flag, so the window deletes itself and its destructor runs.
    setAttribute(Qt::WA_DeleteOnClose, freeOnClose);
    event->accept();
}

void TFCalcForm::FormCloseQuery(bool &CanClose)
{
    // Clearing GameRunning ends the agent wait loop and makes the next tick close the window.
    GameRunning = false;
    CanClose = true;
}

void TFCalcForm::FormClose(bool &FreeOnClose)
{
    GameRunning = false;
    // Closing makes Timer1Timer drop the queued keys and answerCorrect stop after its wait.
    Closing = true;
    FreeOnClose = true;
}

} // namespace Calcform
