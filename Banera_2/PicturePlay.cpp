// The play of the picture game: the pictures of a pass, the worker that judges the keys, the
// agent's corrections and praise.
#include "AgentLink.h"
#include "AgentPhrases.h"
#include "Application.h"
#include "Exceptions.h"
#include "GameHost.h"
#include "KeyRules.h"
#include "PackageGlobals.h"
#include "Paths.h"
#include "PictureOrder.h"
#include "PictureResources.h"
#include "TFMathForm.h"
#include "TGIFImage.h"
#include "TIniFile.h"
#include "TKvThread.h"
#include "TWordLabel.h"

#include <QThread>
#include <algorithm>

namespace PICGAME_NS {

namespace {

// The praise wait gives up after this many polls of 100 ms: a completion that never comes
// (the character was stopped or lost meanwhile) must not freeze the game on a finished word.
constexpr int PraiseWaitPolls = 150;
constexpr int PictureAreaHeight = 423;

} // namespace

void TFMathForm::ShowNextPicture()
{
    try {
        KeyQueue.Clear();
        showPicture();
    } catch (...) {
        ShowMessage(ShowErrorMessage);
    }
}

// Returns false when no picture is shown: the game then ends at the next idle check.
bool TFMathForm::showPicture()
{
    int number = 0;
    if (!findFittingWord(number) || Caption.empty()) {
        Caption.clear();
        AgentSpeak(VoicesIni->ReadString("Voices", NoWordPhrase, PhraseDefault(NoWordPhrase)) +
                       IntToStr(number),
                   "");
        // The game ends once the phrase has been heard; closing the window would cut it off.
        AgentAwaitLatestRequest();
        NoWordChecks = 0;
        return false;
    }
    LetterPos = 1;
    IdleSince = NowSeconds();
    Allkiri->SetText(std::string());
    GIF->LoadFromResourceID(QString::fromLatin1(PackageName), number);
    placePicture();
    AgentMoveBeside(GIF);
    ExtraHintDelay = 0;
    WordDone = false;
    return true;
}

// Takes pictures from the pass until one has a word to type. The flag game takes the next one
// whatever it is; the animal game skips empty words and words longer than [Words] "Length",
// and gives up once it has looked at one whole pass: the rest of the current pass and then
// every picture of the next, so a fitting word is found wherever the pass boundary falls.
bool TFMathForm::findFittingWord(int &number)
{
    const int maxLength = AnimalVariant ? MainIni->ReadInteger("Words", "Length", 20) : 0;
    const int restOfPass = std::max(PictureIndex + 1, 0);
    for (int examined = 0;; ++examined) {
        if (examined > 0 && examined >= restOfPass + static_cast<int>(PictureOrder.size()))
            return false;
        number = nextPictureNumber();
        Caption = LabelsIni->ReadString(WordSection, IntToStr(number), "");
        if (!AnimalVariant)
            return true;
        if (!Caption.empty() && static_cast<int>(Caption.size()) <= maxLength)
            return true;
    }
}

int TFMathForm::nextPictureNumber()
{
    if (PictureIndex < 0) {
        const int n = PictureCount();
        BuildPictureOrder(PictureOrder, n);
        PictureIndex = n - 1;
    }
    if (PictureIndex < 0 || PictureIndex >= static_cast<int>(PictureOrder.size()))
        throw Exception(Format("List index out of bounds (%d)", PictureIndex));
    return PictureOrder[PictureIndex--];
}

// Centred across the window and in the picture area above the label.
void TFMathForm::placePicture()
{
    const int pictureWidth = GIF->PictureWidth();
    const int pictureHeight = GIF->PictureHeight();
    GIF->setGeometry((width() - pictureWidth) / 2, (PictureAreaHeight - pictureHeight) / 2, pictureWidth,
                     pictureHeight);
}

void TFMathForm::KvThread1Execute(TKvThread *thread)
{
    try {
        for (;;) {
            char typed = 0;
            if (!KeyQueue.Pop(typed)) {
                thread->Synchronize([this, thread] { Timer2Sync(thread); });
                if (thread->Terminated())
                    return;
                QThread::msleep(100);
                continue;
            }
            if (!TakeKey(thread, typed))
                return;
        }
    } catch (...) {
        thread->Synchronize([] { ShowMessage(WorkerErrorMessage); });
    }
}

// One keystroke; false when the worker must end.
bool TFMathForm::TakeKey(TKvThread *thread, char typed)
{
    IdleSince = NowSeconds();
    ExtraHintDelay = 0;
    if (thread->Terminated())
        return false;
    if (LetterPos < 1 || LetterPos > static_cast<int>(Caption.size()))
        return true; // no letter is due: the key is dropped
    if (IsRightLetter(typed, LetterPos, Caption))
        thread->Synchronize([this, thread] { Agent1Sync(thread); });
    else if (typed != LastKey)
        thread->Synchronize([this, thread] { Agent2Sync(thread); });
    LastKey = WordDone ? 0 : typed;
    if (!WordDone)
        return true;
    if (!WaitForPraise(thread))
        return false;
    thread->Synchronize([this] { ShowPicSync(); });
    return true;
}

// The praise's request id is stored and AgentBusy raised when the praise is queued (Agent1Sync),
// so its completion cannot slip in before the wait begins.
bool TFMathForm::WaitForPraise(TKvThread *thread)
{
    for (int polls = 0;
         polls < PraiseWaitPolls && AgentBusyPtr->load() && GameRunning && !thread->Terminated(); ++polls)
        QThread::msleep(100);
    return GameRunning && !thread->Terminated();
}

void TFMathForm::Agent1Sync(TKvThread *thread)
{
    Allkiri->SetText(Caption.substr(0, LetterPos));
    ++LetterPos;
    AgentStopAll();
    if (LetterPos <= static_cast<int>(Caption.size()))
        return;

    enableCloseButton(false);
    AgentStopAll();
    if (!GameRunning) {
        thread->Terminate();
        close();
        enableCloseButton(true);
        return;
    }
    praise();
    LetterPos = 1;
    enableCloseButton(true);
    if (!GameRunning) {
        thread->Terminate();
        close();
        return;
    }
    WordDone = true;
    LastKey = 0;
}

void TFMathForm::praise()
{
    const int length = static_cast<int>(Caption.size());
    const int animationPick = length < 10 ? Random(100) : 0;
    const int phrasePick = length < 10 ? Random(100) : 0;
    const AgentReaction reaction = PraiseFor(length, animationPick, phrasePick);
    AgentPlay(reaction.animation);
    speakPhrase(reaction.phraseKey);
    AgentAwaitLatestRequest();
}

void TFMathForm::Agent2Sync(TKvThread *thread)
{
    AgentPlay(CorrectionAnimation(Random(100)));
    speakPhrase(CorrectionPhrase);
    if (!GameRunning) {
        thread->Terminate();
        close();
    }
}

void TFMathForm::speakPhrase(const std::string &key)
{
    const std::string recording = PhraseRecording(key);
    AgentSpeak(VoicesIni->ReadString("Voices", key, PhraseDefault(key)),
               recording.empty() ? recording : ResolvePath(AppDir + recording));
}

} // namespace PICGAME_NS
