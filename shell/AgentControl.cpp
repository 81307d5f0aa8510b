// The shell's agent character: start, greeting, the switch to the character a game asks for,
// the wait for a request, and the goodbye.
#include "Main.h"

#include "Application.h"
#include "CodePage.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TKvShapedButton.h"
#include "TMSAgent.h"

#include <QString>

namespace Main {

TAgentCharacter *CurrentCharacter = nullptr;
std::function<void(const std::string &text, const std::string &recording)> SpeakHook;

namespace {

// A request that never completes must not hold the shell for ever. No request of the shell
// (a hide, an introduction, the goodbye) comes near these bounds.
constexpr int WaitPolls = 600;        // 60 s
constexpr int GoodbyeWaitPolls = 300; // 30 s: the child has asked to leave

constexpr std::size_t MaxCharacterName = AgentNameBufferSize - 1; // 31

bool SameText(const std::string &a, const std::string &b)
{
    return FromAnsi(a).compare(FromAnsi(b), Qt::CaseInsensitive) == 0;
}

std::string Phrase(const char *key, const char *defaultText)
{
    return VoicesIni->ReadString("Voices", key, ToAnsi(QString::fromUtf8(defaultText)));
}

struct GreetingPhrase
{
    const char *key;
    const char *defaultText;
    const char *recording;
};

GreetingPhrase PhraseForDraw(int r)
{
    if (r < 25)
        return {"13", "Tere, kas hakkame mängima?", "13.wav"};
    if (r < 50)
        return {"14", "Tere, mina olen papagoi Peedy.", "14.wav"};
    return {"15", "Peedy on mänguks valmis.", "15.wav"};
}

} // namespace

bool TForm1::LoadCharacter(const std::string &id, const std::string &fileName)
{
    if (MSAgent1->Characters()->Load(id, fileName) != 0)
        return false;
    CurrentCharacter = MSAgent1->Characters()->Character(0);
    return true;
}

// Requests on this object do nothing, so the shell and the games run on without reactions.
void TForm1::UseNoCharacter()
{
    if (!noCharacter_)
        noCharacter_ = std::make_unique<TAgentCharacter>();
    CurrentCharacter = noCharacter_.get();
}

void TForm1::SpeakPhrase(const std::string &text, const std::string &recording)
{
    const std::string file = AppDir + "Agent\\" + recording;
    CurrentCharacter->Speak(text, file);
    if (SpeakHook)
        SpeakHook(text, file);
}

void TForm1::AgentStart()
{
    MSAgent1->SetConnected(true);
    if (!LoadCharacter("peedy", "peedy.acs"))
        UseNoCharacter();
}

// Nothing waits for the greeting: it plays while the message loop runs.
void TForm1::Greeting()
{
    CurrentCharacter->MoveToXY(ScreenWidth() / 2, ScreenHeight() / 2, 0, false);
    CurrentCharacter->Show();
    CurrentCharacter->Play("Greet");
    if (GameButtons[1])
        CurrentCharacter->MoveToSideAndGesture(GameButtons[1], asRight);
    const GreetingPhrase phrase = PhraseForDraw(Random(100));
    SpeakPhrase(Phrase(phrase.key, phrase.defaultText), phrase.recording);
    LastRequestId = CurrentCharacter->CurrentRequestId();
}

void TForm1::SwitchCharacter(const std::string &Name)
{
    if (SameText(Name, CurrentCharacterName))
        return;
    const int left = CurrentCharacter->Left();
    const int top = CurrentCharacter->Top();
    if (CurrentCharacter->Visible()) {
        CurrentCharacter->StopAll();
        CurrentCharacter->Hide();
        WaitForAgent();
    }
    MSAgent1->Characters()->Unload(CurrentCharacter);
    if (!LoadCharacter(Name, Name + ".acs") && !LoadCharacter("peedy", "peedy.acs"))
        UseNoCharacter();
    CurrentCharacterName = Name.substr(0, MaxCharacterName);
    CurrentCharacter->MoveToXY(left, top, 1000, false);
    CurrentCharacter->Show();
    if (!SameText(Name, "Robby"))
        return;
    // The arithmetic game's character introduces himself once per run.
    if (RobbyIntroDue) {
        CurrentCharacter->Play("Greet");
        SpeakPhrase(Phrase("95", "Tere, minu nimi on") + " " + Name + ".", Name + ".wav");
        WaitForAgent();
    }
    RobbyIntroDue = false;
}

void TForm1::WaitForAgent(bool EndOnShutdown)
{
    if (!CurrentCharacter || !CurrentCharacter->Loaded())
        return;
    // The id first: a completion that arrives in between must find it.
    AwaitedRequestId = CurrentCharacter->CurrentRequestId();
    AgentBusy = true;
    try {
        for (int polls = EndOnShutdown ? WaitPolls : GoodbyeWaitPolls; AgentBusy && polls > 0; --polls) {
            ProcessMessages();
            if ((EndOnShutdown && ShuttingDown) || SignalledToQuit)
                return;
            Sleep(100);
        }
    } catch (...) {
        // A failing handler ends the wait and goes no further.
    }
}

// Serves the shell's waits and the games' alike: both store the id before raising the flag.
void TForm1::MSAgent1RequestComplete(QObject *, int RequestID, int)
{
    if (RequestID == AwaitedRequestId)
        AgentBusy = false;
}

// Any key cuts the greeting or a game's introduction short.
void TForm1::FormKeyDown(QObject *, int, Qt::KeyboardModifiers)
{
    if (MSAgent1->Connected() && CurrentCharacter)
        CurrentCharacter->Stop(LastRequestId);
}

void TForm1::Goodbye()
{
    SwitchCharacter("peedy");
    AgentBusy = false;
    CurrentCharacter->StopAll();
    // A logout or Ctrl+C does not wait for a goodbye nobody would hear out.
    if (!SignalledToQuit) {
        CurrentCharacter->Play("Wave");
        SpeakPhrase(Phrase("7", "Head aega."), "07.wav");
        WaitForAgent(false);
    }
    MSAgent1->Characters()->Unload(CurrentCharacter);
    UseNoCharacter();
    AgentBusy = false;
}

} // namespace Main
