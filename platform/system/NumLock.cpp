#include "NumLock.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool memoryNumLock = false;

// A connection of our own for each call: NumLock changes twice per game, and this way the code
// works the same whichever platform plug-in Qt runs on.
class XConnection
{
public:
    XConnection()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            display_ = XOpenDisplay(nullptr);
    }
    ~XConnection()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    Display *display() const { return display_; }

    // The real modifier bit behind the NumLock key (usually Mod2), 0 when the map has none.
    unsigned numLockMask() const { return XkbKeysymToModifiers(display_, XK_Num_Lock); }

private:
    Display *display_ = nullptr;
};

} // namespace

bool NumLockState()
{
    XConnection x;
    if (!x.display() || !x.numLockMask())
        return memoryNumLock;
    XkbStateRec state{};
    if (XkbGetState(x.display(), XkbUseCoreKbd, &state) != Success)
        return memoryNumLock;
    return (state.locked_mods & x.numLockMask()) != 0;
}

void SetNumLock(bool on)
{
    XConnection x;
    unsigned mask = x.display() ? x.numLockMask() : 0;
    if (!mask) {
        memoryNumLock = on;
        return;
    }
    XkbStateRec state{};
    if (XkbGetState(x.display(), XkbUseCoreKbd, &state) == Success && ((state.locked_mods & mask) != 0) == on)
        return;
    XkbLockModifiers(x.display(), XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(x.display(), False);
}
