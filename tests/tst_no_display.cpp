// Without a graphical session both programs say in one line what they need and end with 1,
// instead of being aborted by Qt with a message about its platform plug-ins; a platform asked for
// by name (tests run offscreen) is left to Qt. Looking for the display must not lose it where the
// program is its only client.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The environment of a program that finds its windows' place by DISPLAY alone.
QProcessEnvironment displayOnly(const QString &platform, const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

QString programPath(const QString &program)
{
    return QDir(qEnvironmentVariable("TUVILA_BIN_DIR")).filePath(program);
}

} // namespace

class TestNoDisplay : public QObject
{
    Q_OBJECT

private slots:
    void withoutDisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: not set
        QTest::addColumn<QString>("display");  // DISPLAY; empty: not set
        QTest::addColumn<QString>("why");      // empty: the program runs
        const auto row = [](const QString &program, const char *platform, const char *display,
                            const char *why) {
            QTest::addRow("%s, QT_QPA_PLATFORM=%s DISPLAY=%s", qPrintable(program), platform, display)
                << program << QString(platform) << QString(display) << QString(why);
        };
        for (const QString program : {"Tuvilo_2", "TuvilaConf_2"}) {
            row(program, "", "", "DISPLAY is not set");
            row(program, "", ":9999", "DISPLAY=:9999 cannot be opened");
            row(program, "xcb", "", "DISPLAY is not set");
        }
        row("TuvilaConf_2", "offscreen", "", "");
    }

    void withoutDisplay()
    {
        QFETCH(QString, program);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, why);
        QProcess run;
        run.setProcessEnvironment(displayOnly(platform, display));
        run.start(programPath(program), {});
        QVERIFY(run.waitForStarted());
        if (why.isEmpty()) {
            // A refusal comes before the program's first window.
            QVERIFY2(!run.waitForFinished(1000), run.readAllStandardError().constData());
            run.kill();
            run.waitForFinished();
            return;
        }
        QVERIFY2(run.waitForFinished(10000), "the program did not end within 10 s");
        QVERIFY2(run.exitStatus() == QProcess::NormalExit, "the program was killed (aborted?)");
        QCOMPARE(run.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
                 program + " needs a graphical session: no X display found (" + why + ")\n");
    }

    // A kiosk session whose X server ends with its last client (-terminate; one that resets
    // instead loses a connection made during the reset now and then).
    void onlyClientOfItsDisplay()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb (tools/setup.sh installs it)");
        QProcess server;
        server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-terminate", "-nolisten", "tcp"});
        QVERIFY2(server.waitForReadyRead(10000), "Xvfb did not start in 10 s");
        const QString display = ':' + QString::fromLatin1(server.readLine()).trimmed();
        QProcess run;
        run.setProcessEnvironment(displayOnly(QString(), display));
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(programPath(QStringLiteral("TuvilaConf_2")), {});
        QVERIFY(run.waitForStarted());
        QVERIFY2(!run.waitForFinished(2000), "the program ended at its start");
        run.kill();
        run.waitForFinished();
        server.kill();
        server.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
