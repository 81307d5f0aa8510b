// The four entry points through which the shell drives the game.
#include "EntryPoints.h"

#include "AgentLink.h"
#include "Application.h"
#include "PackageGlobals.h"
#include "PictureResources.h"
#include "TFMathForm.h"
#include "TIniFile.h"
#include "TKvThread.h"

namespace game = PICGAME_NS;

// Reads the language from the main ini, then fills the intro and hint buffers from the voices and
// labels files of that language, each cut to leave its last byte free; the agent name is capped at
// MaxCharacterNameLength.
GAMEPLUGIN_EXPORT bool _FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph)
{
    game::AppDir = AppDir();
    const TIniFile mainIni(game::AppDir + "tuvilo_2.ini");
    const std::string language = mainIni.ReadString("Common", "Language", "EW");
    const TIniFile labelsIni(game::AppDir + "labels_" + language + ".ini");
    const TIniFile voicesIni(game::AppDir + "voices_" + language + ".ini");
    CopyToBuffer(intro, IntroBufferSize,
                 voicesIni.ReadString("Voices", game::PackageName, game::IntroDefault), IntroBufferSize - 1);
    CopyToBuffer(hint, HintBufferSize, labelsIni.ReadString("Labels", game::TitleKey, game::TitleDefault),
                 HintBufferSize - 1);
    CopyToBuffer(agentName, AgentNameBufferSize, game::AgentName, MaxCharacterNameLength);
    if (glyph)
        game::LoadGlyph(*glyph);
    return true;
}

// Stores the shell form and its agent-wait pair before the window is built, because the TFMathForm
// constructor already reads AppDir and its ini files; the character argument is ignored, since
// _Startup supplies it.
GAMEPLUGIN_EXPORT QWidget *_OpenPackForm(IGameHost *hostForm, TAgentCharacter *, std::string programFolder)
{
    game::AppDir = programFolder;
    game::AgentBusyPtr = &hostForm->AgentBusy;
    game::AwaitedRequestIdPtr = &hostForm->AwaitedRequestId;
    game::HostForm = hostForm;
    auto *form = new game::TFMathForm(hostForm->HostWidget());
    game::FMathForm = form;
    form->move(hostForm->Width() / 2 - form->width() / 2, hostForm->Height() / 2 - form->height() / 2);
    form->show(); // the first showing moves it to the middle of the screen, as designed
    game::GameRunning = true;
    return form;
}

GAMEPLUGIN_EXPORT void _Startup(TAgentCharacter *character)
{
    Randomize();
    game::AgentCharacter = character;
    if (!game::FMathForm)
        return;
    game::TFMathForm *form = game::FMathForm;
    form->show();
    form->raise();
    form->activateWindow();
    // The first picture is shown before the worker starts, so the worker's first idle check
    // already sees a Caption instead of ending the game.
    form->ShowNextPicture();
    form->KvThread1->Start();
    form->ExtraHintDelay = 15; // the first hint waits for the introduction too
}

GAMEPLUGIN_EXPORT void _ClosePackForm()
{
    if (!game::FMathForm)
        return;
    *game::AgentBusyPtr = false;
    game::GameRunning = false;
    game::FMathForm->KeyQueue.Clear();
    game::AgentStopAll();
    game::FMathForm->close();
}
