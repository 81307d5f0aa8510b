// A logout (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP) ends the settings program as
// a user's close would: an open dictionary editor closes as by its close box and writes its
// pairs, the dialog as by "Katkesta", and the program ends with 0. The real program runs on an
// X display (under xvfb-run) and is driven with xdotool.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return tool.exitCode() == 0 ? QString::fromUtf8(tool.readAllStandardOutput()).trimmed() : QString();
}

// The first visible window whose caption begins with `caption`.
QString window(const QString &caption)
{
    return xdotool({"search", "--onlyvisible", "--name", "^" + caption}).section('\n', 0, 0);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X display (run under xvfb-run)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs xdotool (tools/setup.sh installs it)");
        QVERIFY(dir_.isValid());
        // The program itself is copied, so that its folder is this one; its libraries are found
        // beside it.
        const QDir bin(qEnvironmentVariable("TUVILA_BIN_DIR"));
        QVERIFY(QFile::copy(bin.filePath("TuvilaConf_2"), dir_.filePath("TuvilaConf_2")));
        for (const QString &name : bin.entryList({"*.so", "translat.txt", "language.txt"}, QDir::Files))
            QVERIFY(QFile::link(bin.filePath(name), dir_.filePath(name)));
    }

    void signalClosesAsUser_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("editor"); // the editor open with a saved new pair and an error box
        QTest::newRow("SIGTERM, editor open") << int(SIGTERM) << true;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    }

    void signalClosesAsUser()
    {
        QFETCH(int, signal);
        QFETCH(bool, editor);
        const QByteArray settings = "[Translations]\r\nLanguage=sonad\r\n";
        const QString ini = dir_.filePath("tuvilo_2.ini");
        const QString dictionary = dir_.filePath("sonad.csv");
        QFile::remove(ini);
        QFile::remove(dictionary);
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size());
        file.close();
        QFile words(dictionary);
        QVERIFY(words.open(QIODevice::WriteOnly) && words.write("eesti;saksa\r\nkoer;Hund\r\n") > 0);
        words.close();

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.setWorkingDirectory(dir_.path()); // the editor keeps its placement in "./FORM.INI"
        program.start(dir_.filePath("TuvilaConf_2"), {});
        QVERIFY(program.waitForStarted());
        QString dialog;
        QTRY_VERIFY2_WITH_TIMEOUT(!(dialog = window("Tuvila II häälestamine")).isEmpty(),
                                  "the settings dialog did not show", 30000);
        if (editor) {
            xdotool({"mousemove", "--window", dialog, "345", "416", "click", "1"}); // "Sõnastik"
            QString editorWindow;
            QTRY_VERIFY2_WITH_TIMEOUT(!(editorWindow = window("Sõnastik")).isEmpty(),
                                      "the dictionary editor did not open", 30000);
            QTRY_VERIFY2_WITH_TIMEOUT(xdotool({"getwindowfocus"}) == editorWindow,
                                      "the dictionary editor did not get the keyboard", 30000);
            // A pair through "Uus" and "Salvesta", then "Uus" and "Salvesta" with empty boxes: the
            // error box that opens shows that the keys before it have been handled. "Uus" is
            // clicked: its shortcut would press it only a moment later.
            const QString uusY = QString::number(xdotool({"getwindowgeometry", "--shell", editorWindow})
                                                     .section("HEIGHT=", 1)
                                                     .section('\n', 0, 0)
                                                     .toInt() -
                                                 27);
            xdotool({"mousemove", "--window", editorWindow, "200", uusY, "click", "1"});
            xdotool({"type", "--delay", "20", "tuvi"});
            xdotool({"key", "Tab"});
            xdotool({"type", "--delay", "20", "Taube"});
            xdotool({"key", "Return"});
            xdotool({"mousemove", "--window", editorWindow, "200", uusY, "click", "1"});
            xdotool({"key", "Return"});
            const QString pid = QString::number(program.processId());
            QTRY_VERIFY2_WITH_TIMEOUT(xdotool({"search", "--onlyvisible", "--pid", pid}).count('\n') >= 2,
                                      "no error box for the empty pair", 30000);
        }
        QCOMPARE(program.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(program.processId()), signal);
        QVERIFY2(program.waitForFinished(20000), "the program did not end after the signal");
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, "the signal killed the program");
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(contents(ini), settings); // as by "Katkesta"
        if (editor)
            QVERIFY2(contents(dictionary).contains("tuvi;Taube"), contents(dictionary).constData());
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestSettingsSignals)
#include "tst_settings_signals.moc"
