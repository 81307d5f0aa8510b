#pragma once
// Whether the program can open its windows at all. Without a display Qt ends the program with a
// message about its platform plug-ins and a core dump; this says what is missing instead.
#include "SystemExport.h"

// Called before the application object exists. Where the windows would go to an X display (no
// other platform asked for and no Wayland session), checks that the display opens; when it does
// not, prints one line on stderr saying so and returns false.
TUVILA_SYSTEM_EXPORT bool CheckGraphicalSession();
