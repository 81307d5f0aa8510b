#pragma once
// The picture-guessing game's window: one animated picture at a time, the word typed so far
// under it. Keys go into KeyQueue; the worker KvThread1 judges them and hands every step that
// changes the window or speaks back to the GUI thread.
#include "TKeyQueue.h"
#include "Variant.h"
#include <QWidget>
#include <memory>
#include <string>

class QFrame;
class TGIFImage;
class TIniFile;
class TKvThread;

namespace PICGAME_NS {

class TWordLabel;

class TFMathForm : public QWidget
{
public:
    explicit TFMathForm(QWidget *owner);
    ~TFMathForm() override;

    // Components, at their designed places.
    QFrame *MPanel1 = nullptr;
    TGIFImage *GIF = nullptr;
    TWordLabel *Allkiri = nullptr;
    TKvThread *KvThread1 = nullptr;

    // Play, on the GUI thread.
    void ShowNextPicture();
    void ShowPicSync();

    // The word of the picture on show (code page 1257); the window has no title bar to show it.
    std::string Caption;
    TKeyQueue KeyQueue;
    int SoundMode = 1;
    int PictureIndex = 0;
    int ExtraHintDelay = 0;
    int LetterPos = 0;
    long long IdleSince = 0;
    bool WordDone = false;
    int NoWordChecks = 0; // idle checks since the phrase for a picture without a word

    std::unique_ptr<TIniFile> MainIni;
    std::unique_ptr<TIniFile> LabelsIni;
    std::unique_ptr<TIniFile> VoicesIni;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createComponents();
    void FormShow();
    void FormKeyPress(char key);
    bool FormCloseQuery();
    void FormClose();
    void KvThread1Terminate();

    // The worker and the steps it hands to the GUI thread.
    void KvThread1Execute(TKvThread *thread);
    bool TakeKey(TKvThread *thread, char typed);
    bool WaitForPraise(TKvThread *thread);
    void Agent1Sync(TKvThread *thread);
    void Agent2Sync(TKvThread *thread);
    void Timer2Sync(TKvThread *thread);

    bool showPicture();
    bool findFittingWord(int &number);
    int nextPictureNumber();
    void placePicture();
    void praise();
    std::string letterSoundFile(char letter) const;
    void enableCloseButton(bool enable);

    // A phrase of the voices file with its recording in "Agent\".
    void speakPhrase(const std::string &key);

    bool shown_ = false;
};

// Whole seconds of the system clock, the idle clock's unit.
long long NowSeconds();

} // namespace PICGAME_NS
