// The built package as the shell loads it: its exports by their plain names and what
// _FillButton hands back.
#include "CodePage.h"
#include "GameHost.h"
#include "Modules.h"

#include <QDir>
#include <QtTest>

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void fillButton()
    {
        const QString file =
            QDir(qEnvironmentVariable("TUVILA_BIN_DIR")).filePath(QStringLiteral("Numbra_2.bpl"));
        HMODULE package = LoadPackage(QFile::encodeName(file).toStdString());
        QVERIFY(package);
        for (const char *name : {"_FillButton", "_OpenPackForm", "_Startup", "_ClosePackForm", "_FCalcForm"})
            QVERIFY2(GetProcAddress(package, name), name);

        auto fillButton = reinterpret_cast<FillButtonFn>(GetProcAddress(package, "_FillButton"));
        char agentName[AgentNameBufferSize];
        char hint[HintBufferSize];
        char intro[IntroBufferSize];
        TBitmap glyph;
        // The test program's folder holds no language files: the built-in texts.
        QVERIFY(fillButton(agentName, hint, intro, &glyph));
        QCOMPARE(agentName, "Robby");
        QCOMPARE(FromAnsi(hint), QStringLiteral("Arvutamine"));
        QCOMPARE(FromAnsi(intro), QStringLiteral("Vaatame, kas sa arvutada oskad."));
        QCOMPARE(glyph.size(), QSize(32, 28));
        QVERIFY(glyph.hasAlphaChannel());
        // Without a bitmap the texts alone, as the picture games do.
        QVERIFY(fillButton(agentName, hint, intro, nullptr));
        QCOMPARE(agentName, "Robby");
        UnloadPackage(package);
    }
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
