/*
 * Tests TFormSize, which writes a widget's placement to an ini section and puts it back on load.
 * Each slot gets a fresh temporary folder from init, and placement() points a TFormSize at
 * FORM.INI in it under the key FDict. The slots cover a save followed by a load, loads from
 * hand-written files whose values are used, partly used or rejected, a maximised window that keeps
 * its normal rectangle, and a save that fails without stopping anything.
 */
#include "TFormSize.h"
#include "TIniFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

class TestFormSize : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void placementComesBack();
    void load_data();
    void load();
    void maximisedKeepsNormalRectangle();
    void unwritableFileIsNoFailure();

private:
    // SaveName is a std::string, so the path is turned into local file-name bytes first.
    std::string ini() const { return QFile::encodeName(dir_->filePath("FORM.INI")).toStdString(); }
    std::unique_ptr<TFormSize> placement(QWidget *form) const
    {
        auto size = std::make_unique<TFormSize>(form);
        size->SaveName = ini();
        size->SaveKey = "FDict";
        return size;
    }
    // QtTest runs init before every slot, and replacing this pointer deletes the previous folder
    // along with its FORM.INI.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFormSize::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFormSize::placementComesBack()
{
    QWidget first;
    first.setGeometry(100, 80, 300, 200);
    QVERIFY(placement(&first)->SaveFormSettings());
    const TIniFile file(ini());
    QCOMPARE(file.ReadInteger("FDict", "Left", -1), 100);
    QCOMPARE(file.ReadInteger("FDict", "Top", -1), 80);
    // Right and Bottom are stored as left plus width and top plus height: 100 + 300 = 400 and 80 +
    // 200 = 280, one past the last pixel.
    QCOMPARE(file.ReadInteger("FDict", "Right", -1), 400);
    QCOMPARE(file.ReadInteger("FDict", "Bottom", -1), 280);
    QCOMPARE(file.ReadInteger("FDict", "Maximized", -1), 0);

    QWidget second;
    second.setGeometry(10, 10, 50, 50);
    placement(&second)->LoadFormSettings();
    QCOMPARE(second.geometry(), QRect(100, 80, 300, 200));
}

void TestFormSize::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QRect>("expected"); // the window starts at 10, 20, 300 x 200

    QTest::newRow("no file") << QByteArray() << QRect(10, 20, 300, 200);
    // Only Left and Bottom are given, so the right edge stays at 10 + 300 = 310 and the top at 20.
    // That gives a width of 310 - 50 = 260 and a height of 300 - 20 = 280.
    QTest::newRow("missing keys keep theirs")
        << QByteArray("[FDict]\nLeft=50\nBottom=300\n") << QRect(50, 20, 260, 280);
    QTest::newRow("other section") << QByteArray("[Other]\nLeft=50\n") << QRect(10, 20, 300, 200);
    QTest::newRow("partly off screen is used")
        << QByteArray("[FDict]\nLeft=-100\nTop=-50\nRight=100\nBottom=150\n") << QRect(-100, -50, 200, 200);
    // A rectangle that no screen reaches is ignored, and the window keeps where it started.
    QTest::newRow("wholly off every screen")
        << QByteArray("[FDict]\nLeft=5000\nTop=20\nRight=5300\nBottom=220\n") << QRect(10, 20, 300, 200);
    // Right equals Left, so the width is zero and the stored rectangle is not used.
    QTest::newRow("no area") << QByteArray("[FDict]\nLeft=100\nTop=20\nRight=100\nBottom=220\n")
                             << QRect(10, 20, 300, 200);

    // Larger than the screen: fitted to it, each side that does not fit.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("larger than the screen")
        << QByteArray("[FDict]\nLeft=0\nTop=0\nRight=100000\nBottom=100000\n") << room;
    QTest::newRow("larger, reaching in from off the screen")
        << QByteArray("[FDict]\nLeft=-5000\nTop=-5000\nRight=5000\nBottom=5000\n") << room;
    // Only the width is too large, so the window takes the screen's left edge and width and keeps
    // its own top and height.
    QTest::newRow("only wider") << QByteArray("[FDict]\nLeft=50\nTop=20\nRight=100000\nBottom=220\n")
                                << QRect(room.left(), 20, room.width(), 200);
    QTest::newRow("only higher") << QByteArray("[FDict]\nLeft=50\nTop=20\nRight=350\nBottom=100000\n")
                                 << QRect(50, room.top(), 300, room.height());
}

void TestFormSize::load()
{
    QFETCH(QByteArray, content);
    QFETCH(QRect, expected);
    // The "no file" row writes nothing, so the load finds no FORM.INI at all.
    if (!content.isEmpty()) {
        QFile file(dir_->filePath("FORM.INI"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QWidget form;
    form.setGeometry(10, 20, 300, 200);
    placement(&form)->LoadFormSettings();
    QCOMPARE(form.geometry(), expected);
    // Every row has Maximized absent or unset, so no load may maximise the window.
    QVERIFY(!form.isMaximized());
}

void TestFormSize::maximisedKeepsNormalRectangle()
{
    QFile file(dir_->filePath("FORM.INI"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FDict]\nLeft=40\nTop=30\nRight=340\nBottom=230\nMaximized=1\n");
    file.close();
    QWidget form;
    auto size = placement(&form);
    size->LoadFormSettings();
    QVERIFY(form.isMaximized());
    // While maximised, the geometry is the available area of the window's screen.
    QCOMPARE(form.geometry(), form.screen()->availableGeometry());

    // The save still writes the normal rectangle read from the file, not the maximised one,
    // together with Maximized=1.
    QVERIFY(size->SaveFormSettings());
    const TIniFile ini(this->ini());
    QCOMPARE(ini.ReadInteger("FDict", "Left", -1), 40);
    QCOMPARE(ini.ReadInteger("FDict", "Right", -1), 340);
    QCOMPARE(ini.ReadInteger("FDict", "Bottom", -1), 230);
    QCOMPARE(ini.ReadInteger("FDict", "Maximized", -1), 1);
}

// The placement is a convenience: a folder that cannot take the file must not stop a window closing.
void TestFormSize::unwritableFileIsNoFailure()
{
    QWidget form;
    TFormSize size(&form);
    // The folder "nowhere" does not exist, so the file cannot be created and SaveFormSettings must
    // report false rather than throw.
    size.SaveName = QFile::encodeName(dir_->filePath("nowhere/FORM.INI")).toStdString();
    size.SaveKey = "FDict";
    QVERIFY(!size.SaveFormSettings());
}

QTEST_MAIN(TestFormSize)
#include "tst_formsize.moc"
