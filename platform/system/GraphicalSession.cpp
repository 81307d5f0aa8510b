#include "GraphicalSession.h"

#include "PlatformPlugins.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct WindowPlace
{
    QByteArray platforms;        // Qt's list, "name:options;name:options"
    bool platformsGiven = false; // on the command line
    QString pluginPath;          // a folder of platform plug-ins that Qt searches first
    QByteArray display;          // empty: DISPLAY's
};

// Qt's default: xcb, with Wayland before it in a Wayland session.
QByteArray defaultPlatforms()
{
    const QByteArray session = qgetenv("XDG_SESSION_TYPE");
    const bool wayland =
        session == "wayland" || (session != "x11" && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    return wayland ? "wayland;xcb" : "xcb";
}

// Qt takes "--name" for "-name".
QByteArray optionName(const char *argument)
{
    const QByteArray option(argument);
    return option.startsWith("--") ? option.mid(1) : option;
}

// Reads the command line as Qt does: QGuiApplication takes its options ("-name value" or
// "--name value"; one given last without its value is dropped), and the X plug-in reads its own
// from what is left. `platforms` is the list that the command line may replace.
WindowPlace readWindowPlace(int argc, char *argv[], const QByteArray &platforms)
{
    WindowPlace place;
    place.platforms = platforms;
    place.pluginPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    QByteArrayList rest;
    for (int i = 1; i < argc; ++i) {
        const QByteArray option = optionName(argv[i]);
        // X's names of the window options count while the list starts at xcb.
        const bool xcbFirst = place.platforms.startsWith("xcb");
        const bool other = option == "-platformtheme" || option == "-qwindowgeometry" ||
                           option == "-qwindowtitle" || option == "-qwindowicon" ||
                           (xcbFirst && (option == "-geometry" || option == "-title" || option == "-icon"));
        if (option != "-platform" && option != "-platformpluginpath" && !other) {
            rest += argv[i];
        } else if (++i < argc) {
            if (option == "-platform") {
                place.platforms = argv[i];
                place.platformsGiven = true;
            } else if (option == "-platformpluginpath") {
                place.pluginPath = QString::fromLocal8Bit(argv[i]);
            }
        }
    }
    for (qsizetype i = 0; i + 1 < rest.size(); ++i) {
        const QByteArray option = optionName(rest[i]);
        if (option == "-display" || option == "-name" || option == "-visual") {
            ++i;
            if (option == "-display")
                place.display = rest[i];
        }
    }
    return place;
}

// The names of Qt's list in the order that Qt tries them: in any letter case, untrimmed, empty
// entries and parts skipped.
QStringList platformNames(const QByteArray &platforms)
{
    QStringList names;
    for (const QString &entry : QString::fromLatin1(platforms).split(u';', Qt::SkipEmptyParts)) {
        const QStringList nameAndOptions = entry.split(u':', Qt::SkipEmptyParts);
        if (!nameAndOptions.isEmpty())
            names += nameAndOptions.first().toLower();
    }
    return names;
}

// libxcb writes a refusing server's reason (a wrong cookie) on stderr itself, which would make
// the program's one line two.
xcb_connection_t *connectQuietly(const char *display, int *screen)
{
    const int savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool quiet = savedStderr >= 0 && null >= 0 && dup2(null, STDERR_FILENO) >= 0;
    xcb_connection_t *connection = xcb_connect(display, screen);
    if (quiet)
        dup2(savedStderr, STDERR_FILENO);
    for (const int fd : {savedStderr, null})
        if (fd >= 0)
            close(fd);
    return connection;
}

// Why the windows cannot go to the X display that the X plug-in would open; empty when they can.
QByteArray xDisplayProblem(const WindowPlace &place)
{
    const QByteArray display = place.display.isEmpty() ? qgetenv("DISPLAY") : place.display;
    if (display.isEmpty())
        return "no X display found (DISPLAY is not set)";
    int screen = 0;
    xcb_connection_t *connection = connectQuietly(display.constData(), &screen);
    // libxcb refuses a screen that the server lacks itself since version 1.13.
    const int error = xcb_connection_has_error(connection);
    QByteArray why;
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN ||
        (!error && screen >= xcb_setup_roots_length(xcb_get_setup(connection))))
        why = "the X display " + display + " has no screen " + QByteArray::number(screen);
    else if (error)
        why = "the X display " + display + " cannot be opened";
    // A connection that will do is left open: were it the display's only client, closing it
    // would make the X server reset (or end, with -terminate) just as the application connects.
    if (!why.isEmpty())
        xcb_disconnect(connection);
    return why;
}

QByteArray notInstalled(const QStringList &names, const QStringList &installed)
{
    QString what = QStringLiteral("no Qt platform plug-in is named");
    if (names.size() == 1)
        what = "the Qt platform plug-in \"" + names.first() + "\" is not installed";
    else if (names.size() > 1)
        what = "the Qt platform plug-ins \"" + names.join(QLatin1String("\", \"")) + "\" are not installed";
    const QString there = installed.isEmpty() ? QStringLiteral("none") : installed.join(QLatin1String(", "));
    return (what + " (installed: " + there + ")").toLocal8Bit();
}

} // namespace

bool CheckGraphicalSession(int argc, char *argv[])
{
    const QByteArray environment = qgetenv("QT_QPA_PLATFORM");
    WindowPlace place = readWindowPlace(argc, argv, environment.isEmpty() ? defaultPlatforms() : environment);
    const QStringList installed = InstalledPlatformPlugins(place.pluginPath);
    const QStringList names = platformNames(place.platforms);
    // Qt takes the first plug-in of its list that is installed and starts; the X plug-in starts
    // where its display opens. Qt leaves the program no way on when none does.
    QByteArray why;
    for (const QString &name : names) {
        if (!installed.contains(name))
            continue;
        if (name != QLatin1String("xcb"))
            return true;
        why = xDisplayProblem(place);
        if (why.isEmpty())
            return true;
    }
    // A setting for the whole session may name platforms that are not installed, such as Wayland
    // on a Wayland desktop: the windows go to X then (XWayland there). A platform asked for on
    // the command line is taken at its word.
    if (why.isEmpty() && !place.platformsGiven && installed.contains(QLatin1String("xcb"))) {
        place = readWindowPlace(argc, argv, "xcb");
        why = xDisplayProblem(place);
        if (why.isEmpty()) {
            qputenv("QT_QPA_PLATFORM", "xcb");
            return true;
        }
    }
    if (why.isEmpty())
        why = notInstalled(names, installed);
    std::fprintf(stderr, "%s needs a graphical session: %s\n", program_invocation_short_name,
                 why.constData());
    return false;
}
