#pragma once
// The arithmetic game's window: one exercise at a time as digit pictures, the typed answer in
// the answer place, and the counts of correct and wrong answers. It runs on the GUI thread only.
#include <QWidget>
#include <deque>
#include <memory>
#include <string>

class IGameHost;
class QFrame;
class QLabel;
class QTimer;
class TGIFImage;
class TIniFile;

namespace Calcform {

struct Phrase;

class TFCalcForm : public QWidget
{
    Q_OBJECT
public:
    // A top-level window owned by the shell form; its destructor tells the owner through Tag.
    explicit TFCalcForm(IGameHost *owner);
    ~TFCalcForm() override;

    // Components, at their designed places.
    QFrame *MPanel1;
    QTimer *Timer1;
    TGIFImage *Correct;
    TGIFImage *False;
    QLabel *CLabel;
    QLabel *FLabel;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *AStop;
    QLabel *Num1;
    QLabel *Equal;
    QLabel *Plus;
    QLabel *Multi;
    QLabel *Num2;
    QLabel *Minus;
    QLabel *Divide;
    QLabel *Num3;
    QLabel *Num4;
    QLabel *Num5;
    QLabel *Num6;
    QLabel *Question;

    // Handlers.
    void FormKeyPress(char &Key);
    void FormCloseQuery(bool &CanClose);
    void FormClose(bool &FreeOnClose);
    void Timer1Timer();

    // The next exercise, read from the settings file at every call.
    void BuildExercise();
    // Says a phrase of the voices file with its recording.
    void SpeakPhrase(const Phrase &phrase);

    // The window's state; the plug-in's entry points reset parts of it.
    std::deque<char> KeyQueue;
    bool Closing = false;
    int CurrentDigit = 0;
    int CorrectCount = 0;
    int WrongCount = 0;
    int TypedAnswer = 0;
    int ExerciseResult = 0;
    int OperandA = 0;
    int OperandB = 0;
    int DigitsTyped = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createComponents();
    static void setRightAlignedText(QLabel *label, const QString &text);
    void showExercise(int operation);
    void loadDigit(QLabel *box, int digit);
    void backspace();
    void notANumber();
    bool takeDigit(int digit);
    bool answerCorrect();
    bool answerWrong();

    IGameHost *owner_;
    bool shown_ = false;
    std::unique_ptr<TIniFile> MainIni;
    std::unique_ptr<TIniFile> LabelsIni;
    std::unique_ptr<TIniFile> VoicesIni;
};

// The game's agent wait: until the awaited request completes, the game stops, or 50 polls.
void WaitForAgent(TFCalcForm *window);

} // namespace Calcform
