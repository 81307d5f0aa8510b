#include "GraphicalSession.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Reads the command line as a reader of Qt's does: "-name value" or "--name value", the value of
// each option in `withValue` passed over so that it is never taken for an option. `value` gets
// the last value of `wanted`; returns the arguments that the reader leaves to the next one.
QByteArrayList takeOption(const QByteArrayList &arguments, std::initializer_list<const char *> withValue,
                          const char *wanted, QByteArray &value)
{
    QByteArrayList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QByteArray option = arguments[i];
        if (option.startsWith("--"))
            option.remove(0, 1);
        const bool takesValue = std::find(withValue.begin(), withValue.end(), option) != withValue.end();
        if (!takesValue || i + 1 == arguments.size()) {
            rest += arguments[i];
            continue;
        }
        ++i;
        if (option == wanted)
            value = arguments[i];
    }
    return rest;
}

struct WindowPlace
{
    QByteArray platforms; // Qt's list, "name:options;name:options"
    QByteArray display;   // empty: DISPLAY's
};

// QGuiApplication takes the platform from its options before the X plug-in reads its own from
// what is left. Qt's default is xcb, with Wayland before it in a Wayland session; no Wayland
// plug-in is installed, so that comes to xcb too.
WindowPlace readWindowPlace(int argc, char *argv[])
{
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments += argv[i];
    WindowPlace place;
    place.platforms = qgetenv("QT_QPA_PLATFORM");
    if (place.platforms.isEmpty())
        place.platforms = "xcb";
    arguments = takeOption(arguments,
                           {"-platform", "-platformpluginpath", "-platformtheme", "-qwindowgeometry",
                            "-qwindowtitle", "-qwindowicon"},
                           "-platform", place.platforms);
    takeOption(arguments, {"-display", "-name", "-visual"}, "-display", place.display);
    return place;
}

// Qt tries the platforms of its list in order, names in any letter case, and takes the first
// that starts. The windows go to X when the list ends at xcb and nothing before it can start:
// Wayland cannot, its plug-in not being installed.
bool windowsGoToX11(const QByteArray &platforms)
{
    QByteArrayList names;
    for (const QByteArray &entry : platforms.split(';')) {
        const QByteArrayList nameAndOptions = entry.split(':');
        for (const QByteArray &part : nameAndOptions) {
            if (!part.isEmpty()) {
                names += part.toLower();
                break;
            }
        }
    }
    if (names.isEmpty() || names.last() != "xcb")
        return false;
    names.removeLast();
    return std::all_of(names.begin(), names.end(),
                       [](const QByteArray &name) { return name == "xcb" || name.startsWith("wayland"); });
}

// libxcb writes a refusing server's reason (a wrong cookie) on stderr itself, which would make
// the program's one line two.
xcb_connection_t *connectQuietly(const char *display)
{
    const int savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool quiet = savedStderr >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    if (quiet)
        dup2(savedStderr, STDERR_FILENO);
    for (const int fd : {savedStderr, null})
        if (fd >= 0)
            close(fd);
    return connection;
}

} // namespace

bool CheckGraphicalSession(int argc, char *argv[])
{
    const WindowPlace place = readWindowPlace(argc, argv);
    if (!windowsGoToX11(place.platforms))
        return true;
    const QByteArray display = place.display.isEmpty() ? qgetenv("DISPLAY") : place.display;
    QByteArray why = "no X display found (DISPLAY is not set)";
    if (!display.isEmpty()) {
        // The connection is left open: were it the display's only client, closing it would make
        // the X server reset (or end, with -terminate) just as the application connects.
        xcb_connection_t *connection = connectQuietly(display.constData());
        if (!xcb_connection_has_error(connection))
            return true;
        xcb_disconnect(connection);
        why = "the X display " + display + " cannot be opened";
    }
    std::fprintf(stderr, "%s needs a graphical session: %s\n", program_invocation_short_name,
                 why.constData());
    return false;
}
