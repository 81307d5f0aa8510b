#pragma once
// Whether the program can open its windows at all. Where Qt finds no platform to start on, it ends
// the program with a message about its platform plug-ins and a core dump; this says what is
// missing instead.
#include "SystemExport.h"

// Called with main's arguments before the application object exists. Follows Qt's choice of
// platform plug-in, checking that an X display the choice comes to opens with its screen. When Qt
// would find nothing to start on, prints one line on stderr saying why and returns false. Where
// the environment names only platforms that are not installed (Wayland on a Wayland desktop),
// sets QT_QPA_PLATFORM to xcb for the process when the X display opens.
TUVILA_SYSTEM_EXPORT bool CheckGraphicalSession(int argc, char *argv[]);
