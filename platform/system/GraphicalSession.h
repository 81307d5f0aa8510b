#pragma once
// Whether the program can open its windows at all. Without a display Qt ends the program with a
// message about its platform plug-ins and a core dump; this says what is missing instead.
#include "SystemExport.h"

// Called with main's arguments before the application object exists. Where Qt would put the
// windows on an X display and has nothing to fall back on, checks that the display opens; when it
// does not, prints one line on stderr saying so and returns false.
TUVILA_SYSTEM_EXPORT bool CheckGraphicalSession(int argc, char *argv[]);
