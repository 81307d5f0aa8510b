// The play of the arithmetic game window: building an exercise and judging the typed answer.
#include "Calcform.h"

#include "Application.h"
#include "Exceptions.h"
#include "Exercise.h"
#include "GameHost.h"
#include "Paths.h"
#include "PluginState.h"
#include "Reactions.h"
#include "RegularFile.h"
#include "TAgentCharacter.h"
#include "TGIFImage.h"
#include "TIniFile.h"

#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <cstdlib>

namespace Calcform {

namespace {

constexpr int MaxAgentPolls = 50;

int rightEdge(const QWidget *w)
{
    return w->x() + w->width();
}

void moveLeft(QWidget *w, int left)
{
    w->move(left, w->y());
}

void play(const char *animation)
{
    if (AgentCharacter)
        AgentCharacter->Play(animation);
}

} // namespace

void TFCalcForm::SpeakPhrase(const Phrase &phrase)
{
    if (!AgentCharacter)
        return;
    const std::string text = VoicesIni->ReadString("Voices", phrase.key, Ansi(phrase.deflt));
    AgentCharacter->Speak(text, AppDir + "Agent\\" + phrase.key + ".wav");
}

// Read anew at every use, so a replaced picture file shows at once.
void TFCalcForm::loadDigit(QLabel *box, int digit)
{
    const std::string fileName = AppDir + "Numbrid\\" + std::to_string(digit) + ".jpg";
    QFile file;
    QImageReader reader(&file);
    const QImage image = OpenRegularFile(file, QtFileName(fileName)) ? reader.read() : QImage();
    if (image.isNull())
        throw Exception("Cannot read " + fileName + ": " + reader.errorString().toStdString());
    box->setPixmap(QPixmap::fromImage(image));
}

void TFCalcForm::BuildExercise()
{
    int operation = Addition;
    try {
        const Exercise x = DrawExercise(ReadExerciseSettings(*MainIni));
        operation = x.Operation;
        OperandA = x.OperandA;
        OperandB = x.OperandB;
        ExerciseResult = x.Result;
        showExercise(operation);
    } catch (...) {
        ShowMessage(
            Format("Viga tehte koostamisel: %d, %d, %d, %d. Teatage nendest numbritest programmi autorile.",
                   operation, OperandA, OperandB, ExerciseResult));
    }
}

// Left to right, each part placed at the right edge of the one before it.
void TFCalcForm::showExercise(int operation)
{
    QLabel *const signs[4] = {Plus, Minus, Multi, Divide};
    for (int i = 0; i < 4; ++i)
        signs[i]->setVisible(i == operation);

    const int v = std::abs(OperandA);
    if (v < 10) {
        loadDigit(Num1, v);
        Num1->show();
        Num2->hide();
    } else {
        loadDigit(Num1, v / 10);
        loadDigit(Num2, v % 10);
        Num1->show();
        Num2->show();
    }
    for (QLabel *sign : signs)
        moveLeft(sign, rightEdge(v < 10 ? Num1 : Num2));
    moveLeft(Num3, rightEdge(Plus));

    const int w = std::abs(OperandB);
    if (w < 10) {
        loadDigit(Num3, w);
        moveLeft(Equal, rightEdge(Num3));
        Num3->show();
        Num4->hide();
    } else {
        loadDigit(Num3, w / 10);
        moveLeft(Num4, rightEdge(Num3));
        loadDigit(Num4, w % 10);
        Num3->show();
        Num4->show();
        moveLeft(Equal, rightEdge(Num4));
    }
    moveLeft(Question, rightEdge(Equal));
    moveLeft(Num5, rightEdge(Equal));
    moveLeft(Num6, rightEdge(Num5));
    Num5->hide();
    Num6->hide();
    Equal->show();
    Question->show();

    TypedAnswer = 0;
    DigitsTyped = 0;
    KeyQueue.clear(); // keys typed while the last answer was praised
}

void TFCalcForm::Timer1Timer()
{
    if (!GameRunning) {
        close();
        return;
    }
    Timer1->stop(); // the praise's wait pumps messages: no tick may run inside it
    try {
        while (!KeyQueue.empty()) {
            EnableHostClose(false);
            const char key = KeyQueue.front();
            KeyQueue.pop_front();
            if (Closing) {
                EnableHostClose(true);
                return;
            }
            bool windowGoesOn = true;
            if (key == '\b')
                backspace();
            else if (key < '0' || key > '9')
                notANumber();
            else
                windowGoesOn = takeDigit(key - '0');
            EnableHostClose(true);
            // The game was closed while the agent was awaited: this window may be gone already.
            if (!windowGoesOn)
                return;
        }
    } catch (...) {
        // A digit picture that cannot be read: the keys left are taken at the next tick.
        EnableHostClose(true);
    }
    if (!GameRunning)
        close();
    else
        Timer1->start();
}

void TFCalcForm::backspace()
{
    TypedAnswer = 0;
    DigitsTyped = 0;
    Question->hide();
    Num5->hide();
}

void TFCalcForm::notANumber()
{
    play(NotANumberAnimation(Random(100)));
    SpeakPhrase(NotANumber);
}

// False when the window must not be touched any more.
bool TFCalcForm::takeDigit(int digit)
{
    CurrentDigit = digit;
    if (AgentCharacter)
        AgentCharacter->StopAll(); // a digit cuts the instruction or a correction short
    ++DigitsTyped;
    if (AgentBusyPtr)
        AgentBusyPtr->AgentBusy = false;
    Question->hide();
    QLabel *place = TypedAnswer == 0 ? Num5 : Num6;
    loadDigit(place, digit);
    place->show();
    // For a two-digit result the first digit is the tens, also when it is 0.
    if (ExerciseResult > 9 && TypedAnswer == 0)
        TypedAnswer = digit * 10;
    else
        TypedAnswer += digit;

    const bool correct = TypedAnswer == ExerciseResult &&
                         ((TypedAnswer > 9 && DigitsTyped == 2) || (TypedAnswer < 10 && DigitsTyped == 1));
    const bool wrong = !correct && ((ExerciseResult > 9 && TypedAnswer > 9 && DigitsTyped == 2) ||
                                    (ExerciseResult < 10 && TypedAnswer < 10));
    if (correct)
        return answerCorrect();
    if (wrong)
        return answerWrong();
    return true;
}

bool TFCalcForm::answerCorrect()
{
    play(PraiseAnimation(Random(100)));
    SpeakPhrase(PraisePhrase(Random(100), CorrectCount, WrongCount));

    // The shell may close this window and even open the game anew while the wait pumps
    // messages; then GameRunning is raised again, but by another window.
    const QPointer<TFCalcForm> self(this);
    WaitForAgent(this);
    if (!self || self->Closing || !GameRunning)
        return false;

    ++CorrectCount;
    BuildExercise();
    Correct->SetAnimate(true);
    False->SetAnimate(false);
    CLabel->setText(QString::number(CorrectCount));
    CLabel->adjustSize();
    return true;
}

bool TFCalcForm::answerWrong()
{
    SpeakPhrase(WrongAnswer);
    if (!GameRunning)
        return false;
    Correct->SetAnimate(false);
    False->SetAnimate(true);
    ++WrongCount;
    setRightAlignedText(FLabel, QString::number(WrongCount));
    Question->show();
    Num6->hide();
    Num5->hide();
    DigitsTyped = 0;
    TypedAnswer = 0;
    KeyQueue.clear();
    return true;
}

void WaitForAgent(TFCalcForm *)
{
    try {
        IGameHost *host = AgentBusyPtr;
        if (!host)
            return;
        host->AwaitedRequestId = AgentCharacter ? AgentCharacter->CurrentRequestId() : 0;
        host->AgentBusy = true;
        for (int polls = 0; host->AgentBusy && GameRunning && polls < MaxAgentPolls; ++polls) {
            ProcessMessages();
            Sleep(100);
        }
    } catch (...) {
    }
}

} // namespace Calcform
