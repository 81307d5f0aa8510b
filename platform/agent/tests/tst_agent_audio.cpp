// The sound side is loaded only when the character first has something to say, so programs
// start without the multimedia libraries; speech still completes whether a device is there or not.
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TMSAgent.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>

class TestAgentAudio : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    static bool audioLoaded()
    {
        const QByteArray path = qgetenv("TUVILA_BIN_DIR") + "/libtuvila_agent_audio.so";
        void *module = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (module)
            dlclose(module);
        return module != nullptr;
    }

private slots:
    void loadedOnFirstSpeech()
    {
        QVERIFY(QFile::exists(qEnvironmentVariable("TUVILA_BIN_DIR") + "/libtuvila_agent_audio.so"));
        QVERIFY(QDir().mkpath(dir_.filePath("chars")));
        QVERIFY(QFile::copy(QStringLiteral(CHARS_SOURCE_DIR "/peedy.acs"), dir_.filePath("chars/peedy.acs")));
        TMSAgent::SetCharacterFolder(dir_.filePath("chars").toStdString());
        TMSAgent::SetTimeScale(0.01);

        TMSAgent agent;
        QList<int> done;
        agent.OnRequestComplete = [&done](QObject *, int id, int) { done.append(id); };
        agent.SetConnected(true);
        QCOMPARE(agent.Characters()->Load("peedy", "peedy.acs"), 0);
        TAgentCharacter *character = agent.Characters()->Character(0);
        character->Show();
        character->Play("Greet");
        QTRY_COMPARE(done.size(), 2);
        QVERIFY(!audioLoaded());

        character->Speak("Tere!", "");
        QVERIFY(audioLoaded());
        QTRY_COMPARE_WITH_TIMEOUT(done.size(), 3, 10000);
        QCOMPARE(done.last(), character->CurrentRequestId());
    }
};

int main(int argc, char *argv[])
{
    TestHome home; // the machine's sound client may leave files there
    QApplication app(argc, argv);
    TestAgentAudio test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_agent_audio.moc"
