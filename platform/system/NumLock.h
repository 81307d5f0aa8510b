#pragma once
// The keyboard's NumLock toggle. On X11 it is the XKB NumLock modifier lock; under the offscreen
// platform or without an X display the state lives in memory, so tests can watch it.
#include "SystemExport.h"

// Brings NumLock to the wanted state; nothing happens when it is already there.
TUVILA_SYSTEM_EXPORT void SetNumLock(bool on);
TUVILA_SYSTEM_EXPORT bool NumLockState();
