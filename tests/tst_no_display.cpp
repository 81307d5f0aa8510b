// Without a graphical session both programs say in one line what they need and end with 1,
// instead of being aborted by Qt with a message about its platform plug-ins; a platform that Qt
// would take instead of X (tests run offscreen) is left to Qt. Looking for the display must not
// lose it where the program is its only client.
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ProgramDriver.h"
#include "XvfbServer.h"

namespace {

// The environment of a program that finds its windows' place by what `settings` says alone.
QProcessEnvironment sessionOnly(const QStringList &settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        env.remove(QLatin1String(name));
    for (const QString &setting : settings)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    return env;
}

QString programPath(const QString &program)
{
    return QDir(qEnvironmentVariable("TUVILA_BIN_DIR")).filePath(program);
}

bool hasLoadedPlatformPlugin(const QProcess &run, const QString &platform)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(run.processId()));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libq" + platform.toLatin1() + ".so");
}

bool hasVisibleWindow(const QProcess &run, const QString &display)
{
    return !xdotool({"search", "--onlyvisible", "--pid", QString::number(run.processId())}, display)
                .isEmpty();
}

// Qt's platform plug-ins as their files name them.
QString installedPlatforms()
{
    QStringList names = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms")
                            .entryList({QStringLiteral("libq*.so")}, QDir::Files, QDir::Name)
                            .replaceInStrings(QRegularExpression("^libq|\\.so$"), QString());
    names.sort();
    return names.join(QLatin1String(", "));
}

// Runs `program` as the row says and checks that it ends with the line `why`, or, for an empty
// `why`, that it runs on `platform`.
void checkStart(const QString &program, const QStringList &arguments, const QStringList &settings,
                const QString &why, const QString &platform = QStringLiteral("offscreen"),
                const QString &display = QString())
{
    QProcess run;
    run.setProcessEnvironment(sessionOnly(settings));
    run.start(programPath(program), arguments);
    QVERIFY(run.waitForStarted());
    if (why.isEmpty()) {
        // Qt loads its platform plug-in only once the check has let the program go on; on X the
        // program has got through when its window shows. (Asked before, xdotool could be the
        // display's only client, and the server's reset at its leaving would refuse the check.)
        const auto started = [&] {
            return hasLoadedPlatformPlugin(run, platform) &&
                   (platform != "xcb" || hasVisibleWindow(run, display));
        };
        QTRY_VERIFY_WITH_TIMEOUT(started() || run.state() == QProcess::NotRunning, HangLimitMs);
        QVERIFY2(run.state() == QProcess::Running, qPrintable("the program ended without starting on " +
                                                              platform + ": " + run.readAllStandardError()));
        QVERIFY2(started(), qPrintable("the program runs, but not on " + platform));
        run.kill();
        run.waitForFinished();
        return;
    }
    QVERIFY2(run.waitForFinished(HangLimitMs), "the program did not end within a minute");
    QVERIFY2(run.exitStatus() == QProcess::NormalExit, "the program was killed (aborted?)");
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
             program + " needs a graphical session: " + why + "\n");
}

bool addCookie(const QString &file, const QString &display, const QByteArray &cookie)
{
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"), {"-f", file, "add", display, ".", cookie.toHex()});
    return xauth.waitForFinished(60000) && xauth.exitStatus() == QProcess::NormalExit &&
           xauth.exitCode() == 0;
}

} // namespace

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void withoutDisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("settings"); // the environment's, NAME=value
        QTest::addColumn<QString>("why");          // empty: the program runs offscreen
        const QString unset = QStringLiteral("no X display found (DISPLAY is not set)");
        const auto row = [](const char *name, const QString &program, const QStringList &arguments,
                            const QStringList &settings, const QString &why) {
            QTest::addRow("%s: %s", qPrintable(program), name) << program << arguments << settings << why;
        };
        for (const QString program : {"Tuvilo_2", "TuvilaConf_2"}) {
            row("nothing set", program, {}, {}, unset);
            row("nothing runs on the display", program, {}, {"DISPLAY=:9999"},
                "the X display :9999 cannot be opened");
            row("xcb asked for", program, {}, {"QT_QPA_PLATFORM=xcb"}, unset);
            row("Wayland asked for", program, {}, {"QT_QPA_PLATFORM=wayland"}, unset);
            row("offscreen on the command line", program, {"-platform", "offscreen"}, {}, {});
        }
        const QString program = QStringLiteral("TuvilaConf_2");
        row("offscreen asked for", program, {}, {"QT_QPA_PLATFORM=offscreen"}, {});
        // Qt's default puts Wayland first here, whose plug-in is not installed.
        row("Wayland session", program, {}, {"WAYLAND_DISPLAY=wayland-0"}, unset);
        row("xcb in capitals, with options", program, {}, {"QT_QPA_PLATFORM=XCB:nograb"}, unset);
        row("Wayland, then xcb", program, {}, {"QT_QPA_PLATFORM=wayland;xcb"}, unset);
        row("xcb, then offscreen", program, {}, {"QT_QPA_PLATFORM=xcb;offscreen"}, {});
        row("the command line over the environment", program, {"--platform", "xcb"},
            {"QT_QPA_PLATFORM=offscreen"}, unset);
        row("the command line's offscreen over xcb", program, {"-platform", "offscreen"},
            {"QT_QPA_PLATFORM=xcb"}, {});
        row("-platform as another option's value", program, {"-qwindowtitle", "-platform", "offscreen"}, {},
            unset);
        row("display on the command line", program, {"-display", ":9998"}, {},
            "the X display :9998 cannot be opened");
        // Names that Qt does not know are not installed; the windows would go to X.
        row("xcb with a space after", program, {}, {"QT_QPA_PLATFORM=xcb "}, unset);
        row("an unknown platform asked for", program, {}, {"QT_QPA_PLATFORM=foo"}, unset);
        row("an unknown platform, then offscreen", program, {}, {"QT_QPA_PLATFORM=foo;offscreen"}, {});
        row("an unknown platform on the command line", program, {"-platform", "Foo:x;;bar"}, {},
            "the Qt platform plug-ins \"foo\", \"bar\" are not installed (installed: " +
                installedPlatforms() + ")");
        // Qt drops an option given last without its value; the X plug-in leaves it.
        row("-platform given last", program, {"-platform", "offscreen", "-platform"}, {}, {});
        row("-display and -platform given last", program, {"-display", "-platform"}, {}, unset);
        row("-display given again last", program, {"-display", ":9998", "-display"}, {"DISPLAY=:9999"},
            "the X display :9998 cannot be opened");
    }

    void withoutDisplay()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, settings);
        QFETCH(QString, why);
        checkStart(program, arguments, settings, why);
    }

    // Rows as above, on a display of the test's own ("%display" in an argument or a setting).
    void withDisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("why"); // empty: the program runs on `platform`
        QTest::addColumn<QString>("platform");
        const auto row = [](const char *name, const QString &program, const QStringList &arguments,
                            const QStringList &settings, const QString &why, const QString &platform) {
            QTest::addRow("%s: %s", qPrintable(program), name)
                << program << arguments << settings << why << platform;
        };
        for (const QString program : {"Tuvilo_2", "TuvilaConf_2"}) {
            row("the display", program, {}, {"DISPLAY=%display"}, {}, "xcb");
            row("a screen the display lacks", program, {}, {"DISPLAY=%display.5"},
                "the X display %display.5 has no screen 5", {});
            // Set for the whole session on some Wayland desktops; the plug-in is not installed.
            row("Wayland asked for", program, {}, {"DISPLAY=%display", "QT_QPA_PLATFORM=wayland"}, {}, "xcb");
        }
        const QString program = QStringLiteral("TuvilaConf_2");
        row("a screen the display lacks, on the command line", program, {"-display", "%display.1"}, {},
            "the X display %display.1 has no screen 1", {});
        row("xcb with a space before", program, {}, {"DISPLAY=%display", "QT_QPA_PLATFORM= xcb"}, {}, "xcb");
        row("an unknown platform asked for", program, {}, {"DISPLAY=%display", "QT_QPA_PLATFORM=foo"}, {},
            "xcb");
        row("a platform not installed, on the command line", program, {"-platform", "wayland"},
            {"DISPLAY=%display"},
            "the Qt platform plug-in \"wayland\" is not installed (installed: %installed)", {});
    }

    void withDisplay()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, settings);
        QFETCH(QString, why);
        QFETCH(QString, platform);
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool (tools/setup.sh installs them)");
        XvfbServer server;
        const QString notStarted = server.Start({}, HangLimitMs);
        QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
        for (QStringList *texts : {&arguments, &settings})
            texts->replaceInStrings(QLatin1String("%display"), server.Display());
        why.replace(QLatin1String("%display"), server.Display());
        why.replace(QLatin1String("%installed"), installedPlatforms());
        checkStart(program, arguments, settings, why, platform, server.Display());
        const QString leftBehind = server.Stop();
        QVERIFY2(leftBehind.isEmpty(), qPrintable(leftBehind));
    }

    // A display that is there but will not have the program: a cookie other than the server's.
    void displayRefusesTheConnection()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xauth")).isEmpty())
            QSKIP("needs Xvfb and xauth (tools/setup.sh installs them)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString serverCookies = dir.filePath(QStringLiteral("server"));
        const QString programCookies = dir.filePath(QStringLiteral("program"));
        // The server takes every cookie of its file, whatever display the entry names.
        QVERIFY(addCookie(serverCookies, QStringLiteral(":0"), QByteArray(16, 'a')));
        XvfbServer server;
        const QString notStarted = server.Start({"-auth", serverCookies}, 60000);
        QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
        QVERIFY(addCookie(programCookies, server.Display(), QByteArray(16, 'b')));

        QProcess run;
        run.setProcessEnvironment(
            sessionOnly({"DISPLAY=" + server.Display(), "XAUTHORITY=" + programCookies}));
        run.start(programPath(QStringLiteral("TuvilaConf_2")), {});
        QVERIFY2(run.waitForFinished(60000), "the program did not end within a minute");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit, "the program was killed (aborted?)");
        QCOMPARE(run.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
                 "TuvilaConf_2 needs a graphical session: the X display " + server.Display() +
                     " cannot be opened\n");
        const QString leftBehind = server.Stop();
        QVERIFY2(leftBehind.isEmpty(), qPrintable(leftBehind));
    }

    // A kiosk session whose X server ends with its last client (-terminate; one that resets
    // instead loses a connection made during the reset now and then).
    void onlyClientOfItsDisplay()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb (tools/setup.sh installs it)");
        XvfbServer server;
        const QString notStarted = server.Start({"-terminate", "-audit", "2"}, 60000);
        QVERIFY2(notStarted.isEmpty(), qPrintable(notStarted));
        QProcess run;
        run.setProcessEnvironment(sessionOnly({"DISPLAY=" + server.Display()}));
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(programPath(QStringLiteral("TuvilaConf_2")), {});
        QVERIFY(run.waitForStarted());
        // The check's connection, then Qt's.
        QTRY_VERIFY_WITH_TIMEOUT(
            server.ConnectionsFrom(run.processId()) >= 2 || run.state() == QProcess::NotRunning, 60000);
        QVERIFY2(run.state() == QProcess::Running, "the program ended at its start");
        run.kill();
        run.waitForFinished();
        const QString leftBehind = server.Stop();
        QVERIFY2(leftBehind.isEmpty(), qPrintable(leftBehind));
    }
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
