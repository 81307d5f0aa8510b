#pragma once
// The entry points through which the shell drives the game (types and limits: GameHost.h).
#include "GameHost.h"

GAMEPLUGIN_EXPORT bool _FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph);
GAMEPLUGIN_EXPORT QWidget *_OpenPackForm(IGameHost *hostForm, TAgentCharacter *character,
                                         std::string programFolder);
GAMEPLUGIN_EXPORT void _Startup(TAgentCharacter *character);
GAMEPLUGIN_EXPORT void _ClosePackForm();
GAMEPLUGIN_CHECK_ENTRY_POINTS();
