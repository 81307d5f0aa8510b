// A built picture game with nothing to show (no word file, or no animal word short enough): the
// character says which picture lacks a word, and the game ends only after that phrase has been
// spoken to its end, with a real agent character.
#include "Application.h"
#include "GameHost.h"
#include "Modules.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TIniFile.h"
#include "TMSAgent.h"
#include "TestHost.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class NoWordPhraseTest : public QObject
{
    Q_OBJECT

private slots:
    void heardBeforeTheWindowCloses_data();
    void heardBeforeTheWindowCloses();
};

void NoWordPhraseTest::heardBeforeTheWindowCloses_data()
{
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<QByteArray>("length"); // [Words] Length; "" leaves it out
    QTest::newRow("flags, no word file") << QByteArray("Banera_2") << QByteArray();
    QTest::newRow("animals, Length 0") << QByteArray("Zoopa_2") << QByteArray("0");
}

void NoWordPhraseTest::heardBeforeTheWindowCloses()
{
    QFETCH(QByteArray, package);
    QFETCH(QByteArray, length);
    const QByteArray bin = qgetenv("TUVILA_BIN_DIR");
    if (bin.isEmpty())
        QSKIP("TUVILA_BIN_DIR is not set");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::string dir = folder.path().toStdString() + "/";
    if (!length.isEmpty()) // the animals' words are the shipped ones, all longer than that
        TIniFile(dir + "tuvilo_2.ini").WriteString("Words", "Length", length.toStdString());
    if (package == "Zoopa_2")
        QVERIFY(QFile::copy(bin + "/labels_EW.ini", folder.filePath("labels_EW.ini")));

    TMSAgent::SetTimeScale(0.05);
    TMSAgent::SetAudioEnabled(false);
    TMSAgent::SetCharacterFolder(bin.toStdString() + "/chars/");
    TestHost host;
    TMSAgent agent;
    QList<QPair<int, int>> phraseEnds; // status, the host's Tag at that moment
    agent.OnRequestComplete = [&](QObject *, int id, int status) {
        if (id == host.AwaitedRequestId) {
            phraseEnds.append({status, host.Tag});
            host.AgentBusy = false;
        }
    };
    agent.SetConnected(true);
    QCOMPARE(agent.Characters()->Load("peedy", "peedy.acs"), 0);
    TAgentCharacter *character = agent.Characters()->Character(0);
    character->Show();

    HMODULE module = LoadPackage(bin.toStdString() + "/" + package.toStdString() + ".bpl");
    auto open = reinterpret_cast<OpenPackFormFn>(GetProcAddress(module, "_OpenPackForm"));
    auto startup = reinterpret_cast<StartupFn>(GetProcAddress(module, "_Startup"));
    QVERIFY(open && startup);
    open(&host, character, dir);
    startup(character);
    QVERIFY2(host.AgentBusy, "the game waits for its phrase");
    QTRY_COMPARE_WITH_TIMEOUT(host.Tag, int(IGameHost::GameClosedTag), 20000);
    QCOMPARE(phraseEnds.size(), 1);
    QVERIFY2(phraseEnds[0].first == TMSAgent::RequestSucceeded, "the phrase was cut off");
    QVERIFY2(phraseEnds[0].second != IGameHost::GameClosedTag, "the window went before the phrase ended");

    agent.Characters()->Unload(character);
    UnloadPackage(module);
}

QTEST_MAIN(NoWordPhraseTest)
#include "tst_noword_phrase.moc"
