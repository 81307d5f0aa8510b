// The idle hint: when the child types nothing for a while, the agent names the next letter and
// plays its recorded sound.
#include "AgentLink.h"
#include "AgentPhrases.h"
#include "KeyRules.h"
#include "PackageGlobals.h"
#include "Paths.h"
#include "TFMathForm.h"
#include "TIniFile.h"
#include "TKvThread.h"

namespace PICGAME_NS {

namespace {

constexpr int DefaultHintSeconds = 7;
constexpr int DelayAfterHint = 12;
// The phrase for a picture without a word is awaited for at most this many checks (about 30 s):
// a completion that never comes must not keep the game open.
constexpr int NoWordPhraseChecks = 300;

} // namespace

void TFMathForm::Timer2Sync(TKvThread *thread)
{
    if (!GameRunning) {
        thread->Terminate();
        return;
    }
    // No word on show: a flag picture without a word, or no picture could be shown at all. The
    // game ends when the agent has said so.
    if (Caption.empty()) {
        if (AgentBusyPtr && AgentBusyPtr->load() && ++NoWordChecks < NoWordPhraseChecks)
            return;
        thread->Terminate();
        return;
    }
    const long long limit = MainIni->ReadInteger("Words", "Hint", DefaultHintSeconds) + ExtraHintDelay;
    if (NowSeconds() - IdleSince <= limit)
        return;
    if (LetterPos < 1 || LetterPos > static_cast<int>(Caption.size()))
        return;

    IdleSince = NowSeconds();
    AgentStopAll();
    AgentPlay("Suggest");
    speakPhrase(HintPhrase);
    if (!GameRunning) {
        thread->Terminate();
        return;
    }
    const char letter = Caption[LetterPos - 1];
    AgentSpeak(std::string(1, letter), letterSoundFile(letter));
    AgentPlay("Blink");
    if (!GameRunning) {
        thread->Terminate();
        return;
    }
    IdleSince = NowSeconds();
    ExtraHintDelay = DelayAfterHint;
}

// "Agent\k.wav" for the long letter name, "Agent\k_3.wav" for the short sound. The stem keeps
// the case written in the word; the file is found whatever the case of its name on disk.
std::string TFMathForm::letterSoundFile(char letter) const
{
    const char *ending = SoundMode == 1 ? ".wav" : "_3.wav";
    return ResolvePath(AppDir + "Agent\\" + LetterSoundStem(letter) + ending);
}

} // namespace PICGAME_NS
