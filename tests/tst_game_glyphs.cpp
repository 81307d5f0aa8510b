// The button picture of every built game, on a button as the shell makes it: the button takes
// its shape from the picture, so the picture must be one solid shape for a click anywhere
// inside its outline to open the game.
#include "GameHost.h"
#include "Modules.h"
#include "TKvShapedButton.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

class TestGameGlyphs : public QObject
{
    Q_OBJECT

    static QPixmap glyphOf(const QString &package)
    {
        const QString file = QDir(qEnvironmentVariable("TUVILA_BIN_DIR")).filePath(package + ".bpl");
        HMODULE module = LoadPackage(QFile::encodeName(file).toStdString());
        const auto fill = reinterpret_cast<FillButtonFn>(GetProcAddress(module, "_FillButton"));
        char agentName[AgentNameBufferSize] = {};
        char hint[HintBufferSize] = {};
        char intro[IntroBufferSize] = {};
        TBitmap glyph;
        if (fill)
            fill(agentName, hint, intro, &glyph);
        const QPixmap copy = glyph.copy(); // nothing of the package stays with the picture
        UnloadPackage(module);
        return copy;
    }

private slots:
    void clickInsideOpens_data()
    {
        QTest::addColumn<QString>("package");
        for (const char *package : {"Banera_2", "Zoopa_2", "Numbra_2"})
            QTest::newRow(package) << package;
    }

    // The centre and eight points around it, a quarter of the picture away, are the button;
    // the button's corner, outside the picture, is not.
    void clickInsideOpens()
    {
        QFETCH(QString, package);
        const QPixmap glyph = glyphOf(package);
        QVERIFY(!glyph.isNull());

        QWidget form;
        form.resize(200, 200);
        auto *button = new TKvShapedButton(&form);
        button->setGeometry(24, 70, 61, 49);
        button->SetGlyph(glyph);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QSignalSpy clicks(button, &QAbstractButton::clicked);

        const QPoint centre = button->rect().center();
        const int dx = glyph.width() / 4, dy = glyph.height() / 4;
        for (int y : {-dy, 0, dy}) {
            for (int x : {-dx, 0, dx}) {
                const QPoint at = centre + QPoint(x, y);
                const int before = clicks.size();
                QTest::mouseClick(button, Qt::LeftButton, {}, at);
                QVERIFY2(clicks.size() == before + 1,
                         qPrintable(QStringLiteral("no click at %1, %2").arg(at.x()).arg(at.y())));
            }
        }
        const int before = clicks.size();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(clicks.size(), before);
    }
};

QTEST_MAIN(TestGameGlyphs)
#include "tst_game_glyphs.moc"
