#pragma once
// The child lock: while it is on, the shell keeps its window above the others (on X11) so a
// child cannot wander off into the desktop. Elsewhere only the state is kept; tests read it.
#include "SystemExport.h"

class QWidget;

TUVILA_SYSTEM_EXPORT void SetChildLock(bool on, QWidget *window = nullptr);
TUVILA_SYSTEM_EXPORT bool ChildLockOn();
