// The arithmetic game package: the four entry points the shell calls and the plug-in's state.
// The entry points let failures travel to the shell, which handles them.
#include "Application.h"
#include "Calcform.h"
#include "Exceptions.h"
#include "GameHost.h"
#include "NumLock.h"
#include "PluginState.h"
#include "TAgentCharacter.h"
#include "TIniFile.h"
#include "Texts.h"

#include <QImage>
#include <QLabel>
#include <QTimer>

// The package's window variable, exported under its plain name like the entry points.
extern "C" {
// The exported window pointer that FCalcForm aliases; it stays nullptr until OpenPackForm creates
// the window.
__attribute__((visibility("default"))) Calcform::TFCalcForm *_FCalcForm = nullptr;
}

namespace Calcform {

// A reference, not a copy, so every assignment through FCalcForm lands in the exported _FCalcForm
// that the shell can read.
TFCalcForm *&FCalcForm = _FCalcForm;
IGameHost *HostForm = nullptr;
IGameHost *AgentBusyPtr = nullptr;
TAgentCharacter *AgentCharacter = nullptr;
std::string AppDir;
bool GameRunning = false;
bool SavedNumLock = false;

// HostForm is only set by OpenPackForm, so before the first window opens this call does nothing.
void EnableHostClose(bool enable)
{
    if (HostForm && HostForm->BClose)
        HostForm->BClose->setEnabled(enable);
}

// Reads the language code from tuvilo_2.ini ("EW" when absent) and then opens the labels and
// voices files of that language. Each text is cut to one less than its buffer's size, which leaves
// room for the terminator. When it returns, it returns true; a missing glyph throws instead.
bool FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph)
{
    AppDir = ::AppDir(); // the shell's folder
    const TIniFile mainIni(AppDir + "tuvilo_2.ini");
    const std::string language = mainIni.ReadString("Common", "Language", "EW");
    const TIniFile labelsIni(AppDir + "labels_" + language + ".ini");
    const TIniFile voicesIni(AppDir + "voices_" + language + ".ini");
    CopyToBuffer(intro, IntroBufferSize, voicesIni.ReadString("Voices", GameId, Ansi(IntroDefault)),
                 IntroBufferSize - 1);
    CopyToBuffer(hint, HintBufferSize, labelsIni.ReadString("Labels", HintKey, Ansi(HintDefault)),
                 HintBufferSize - 1);
    CopyToBuffer(agentName, AgentNameBufferSize, AgentName, MaxCharacterNameLength);

    // glyph may be null, and then only the three texts are filled.
    if (glyph) {
        const QImage picture(QStringLiteral(":/Numbra_2/glyph.png"));
        if (picture.isNull())
            throw Exception("Numbra_2: the button picture GLYPH is missing");
        *glyph = QPixmap::fromImage(picture);
    }
    return true;
}

QWidget *OpenPackForm(IGameHost *hostForm, TAgentCharacter *, std::string programFolder)
{
    // From here on the folder passed in by the shell is used, replacing the one FillButton stored.
    AppDir = programFolder;
    // NumLock is saved before Startup turns it on, so ClosePackForm can put it back.
    SavedNumLock = NumLockState();
    AgentBusyPtr = hostForm;
    FCalcForm = new TFCalcForm(hostForm);
    // Centres the window on the shell form; for example, an 800 x 600 host and a 400 x 300 window
    // give the position (200, 150).
    FCalcForm->move(hostForm->Width() / 2 - FCalcForm->width() / 2,
                    hostForm->Height() / 2 - FCalcForm->height() / 2);
    FCalcForm->WrongCount = 0;
    FCalcForm->CorrectCount = 0;
    FCalcForm->show();
    GameRunning = true;
    HostForm = hostForm;
    return FCalcForm;
}

// Seeds the random draws and stores the character even when no window is open. After OpenPackForm
// it speaks, draws the first exercise and starts the timer. Without a character the agent's move
// and animation are skipped.
void Startup(TAgentCharacter *character)
{
    Randomize();
    AgentCharacter = character;
    TFCalcForm *form = FCalcForm;
    if (!form)
        return;
    if (character) {
        character->MoveToSideOfObject(form->AStop, asBottom);
        character->Play("Announce");
    }
    form->SpeakPhrase(Instruction);
    SetNumLock(true); // the keypad types digits
    form->Closing = false;
    form->show();
    form->BuildExercise();
    form->Timer1->start();
}

// The agent wait and the key queue are cleared, and NumLock is restored, before the window closes.
void ClosePackForm()
{
    if (AgentBusyPtr)
        AgentBusyPtr->AgentBusy = false;
    GameRunning = false;
    if (FCalcForm)
        FCalcForm->KeyQueue.clear();
    SetNumLock(SavedNumLock);
    if (FCalcForm)
        FCalcForm->close();
}

} // namespace Calcform

// The exported entry points only forward to the namespace functions, so any failure passes
// straight through to the shell.
GAMEPLUGIN_EXPORT bool _FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph)
{
    return Calcform::FillButton(agentName, hint, intro, glyph);
}

GAMEPLUGIN_EXPORT QWidget *_OpenPackForm(IGameHost *hostForm, TAgentCharacter *character,
                                         std::string programFolder)
{
    return Calcform::OpenPackForm(hostForm, character, std::move(programFolder));
}

GAMEPLUGIN_EXPORT void _Startup(TAgentCharacter *character)
{
    Calcform::Startup(character);
}

GAMEPLUGIN_EXPORT void _ClosePackForm()
{
    Calcform::ClosePackForm();
}

GAMEPLUGIN_CHECK_ENTRY_POINTS();
