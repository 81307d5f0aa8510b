#include "GraphicalSession.h"

#include <QByteArray>
#include <QtGlobal>

#include <X11/Xlib.h>
#include <cerrno>
#include <cstdio>

namespace {

bool windowsGoToX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform == "xcb" || platform.startsWith("xcb:"); // with options after ':'
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

bool CheckGraphicalSession()
{
    if (!windowsGoToX11())
        return true;
    const QByteArray name = qgetenv("DISPLAY");
    // The connection is left open: were it the display's only client, closing it would make the
    // X server reset (or end, with -terminate) just as the application connects.
    if (!name.isEmpty() && XOpenDisplay(name.constData()))
        return true;
    const QByteArray why =
        name.isEmpty() ? QByteArray("DISPLAY is not set") : "DISPLAY=" + name + " cannot be opened";
    std::fprintf(stderr, "%s needs a graphical session: no X display found (%s)\n",
                 program_invocation_short_name, why.constData());
    return false;
}
