/*
 * Tests the TGIFImage widget with a small two-frame GIF built in memory. It checks auto-sizing and
 * centring, and that failed loads raise Exception while the earlier picture stays. It also checks
 * that animation follows the widget's Animate and Loop settings instead of the file's own looping.
 * writeFile puts the bytes into a temporary folder, and colourAt reads the pixels the widget
 * actually draws.
 */
#include "Exceptions.h"
#include "TGIFImage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A 3 x 2 picture of two 50 ms frames: all red, then all blue. With fileLoops the file itself
// asks to loop for ever; without, it asks to play once.
QByteArray twoFrameGif(bool fileLoops)
{
    // The file is spelt as hex digits so that its pieces join as text, and fromHex turns the whole
    // thing into bytes once at the end.
    const QByteArray header = "474946383961"   // GIF89a
                              "03000200800000" // 3 x 2, a global table of two colours
                              "ff00000000ff";  // red, blue
    const QByteArray loopForEver = "21ff0b4e45545343415045322e300301000000";
    const QByteArray frameHead = "21f9040005000000"        // shown for 50 ms
                                 "2c00000000030002000002"; // the whole picture, LZW code size 2
    const QByteArray lzw[] = {"0404000005", "044c121105"}; // six pixels of colour 0, then of 1
    QByteArray hex = header + (fileLoops ? loopForEver : QByteArray());
    // Each frame repeats frameHead, followed by its own pixel data and a closing byte.
    for (const QByteArray &pixels : lzw)
        hex += frameHead + pixels + "00";
    return QByteArray::fromHex(hex + "3b");
}

QColor colourAt(QWidget &widget, const QPoint &pos)
{
    return widget.grab().toImage().pixelColor(pos);
}

} // namespace

class TestGIFImage : public QObject
{
    Q_OBJECT

private:
    // One folder serves every slot of this object, so a file written in one step can be reopened
    // later by path, as a.gif is.
    QTemporaryDir dir;

    // Returns the full path, or an empty string when the file cannot be opened or is not written
    // whole.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return file.fileName();
    }

private slots:
    void autoSizeAndCenter()
    {
        TGIFImage gif;
        gif.resize(100, 100);
        gif.SetAutoSize(true);
        gif.LoadFromFile(writeFile("a.gif", twoFrameGif(true)));
        // With auto-size on, loading replaces the 100 x 100 size with the picture's own 3 x 2.
        QCOMPARE(gif.size(), QSize(3, 2));
        QCOMPARE(gif.PictureWidth(), 3);
        QCOMPARE(gif.PictureHeight(), 2);
        QCOMPARE(colourAt(gif, {2, 1}), QColor(Qt::red)); // Animate false: the first frame

        TGIFImage centred;
        centred.resize(21, 21);
        centred.SetCenter(true);
        // Without auto-size the widget stays 21 x 21. A 3 x 2 picture centred in it starts near
        // (9, 9), so (10, 10) is inside it and (1, 1) lies in the empty margin.
        centred.LoadFromFile(dir.filePath("a.gif"));
        QCOMPARE(centred.size(), QSize(21, 21));
        QCOMPARE(colourAt(centred, {10, 10}), QColor(Qt::red));
        QVERIFY(colourAt(centred, {1, 1}) != QColor(Qt::red));
    }

    void loadFailuresRaise_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << QString("missing.gif");
        QTest::newRow("missing resource") << TGIFImage::ResourcePath("NoSuchPackage", 1);
        QTest::newRow("not a GIF") << QString("text.gif");
        QTest::newRow("cut-off GIF") << QString("short.gif");
    }
    void loadFailuresRaise()
    {
        QFETCH(QString, path);
        writeFile("text.gif", "just some text");
        // The first 12 bytes of a valid file, cut off before any frame.
        writeFile("short.gif", twoFrameGif(false).left(12));
        // Paths starting with ':' are Qt resource paths and are kept as they are; the others are
        // resolved inside the temporary folder.
        if (!path.startsWith(':'))
            path = dir.filePath(path);
        TGIFImage gif;
        gif.SetAutoSize(true);
        // A good picture is loaded first so that the checks below can see it survive the failed
        // load.
        gif.LoadFromFile(writeFile("good.gif", twoFrameGif(false)));

        QVERIFY_THROWS_EXCEPTION(Exception, gif.LoadFromFile(path));
        QCOMPARE(gif.size(), QSize(3, 2)); // the picture shown before stays
        QCOMPARE(colourAt(gif, {0, 0}), QColor(Qt::red));
        QVERIFY_THROWS_EXCEPTION(Exception, gif.LoadFromResourceID("NoSuchPackage", 7));
    }

    void animationFollowsAnimateAndLoop_data()
    {
        QTest::addColumn<bool>("fileLoops");
        QTest::addColumn<bool>("animate");
        QTest::addColumn<bool>("loop");
        QTest::newRow("still") << true << false << true;
        QTest::newRow("once, though the file loops") << true << true << false;
        QTest::newRow("loops, though the file plays once") << false << true << true;
    }
    void animationFollowsAnimateAndLoop()
    {
        QFETCH(bool, fileLoops);
        QFETCH(bool, animate);
        QFETCH(bool, loop);
        TGIFImage gif;
        gif.SetAutoSize(true);
        gif.SetLoop(loop);
        gif.SetAnimate(animate);
        gif.LoadFromFile(writeFile("anim.gif", twoFrameGif(fileLoops)));

        // Watch the colours for a while: frames change every 50 ms.
        QList<QColor> seen;
        // Sixty samples about 10 ms apart span several 50 ms frames. Only colour changes are
        // recorded, so a looping animation gives red, blue, red and so on.
        for (int i = 0; i < 60; ++i) {
            const QColor c = colourAt(gif, {1, 1});
            if (seen.isEmpty() || seen.last() != c)
                seen << c;
            QTest::qWait(10);
        }

        if (!animate)
            QCOMPARE(seen, QList<QColor>({Qt::red}));
        else if (!loop)
            QCOMPARE(seen, QList<QColor>({Qt::red, Qt::blue}));
        else
            QVERIFY2(seen.size() >= 3, "the picture starts over after its last frame");
    }
};

QTEST_MAIN(TestGIFImage)
#include "tst_gifimage.moc"
