/*
 * Loads the Spirella4 package from the folder named by TUVILA_BIN_DIR and calls its exported
 * Register. It then checks the palette entry, the packaged pictures and the painted pixels of
 * TRingNotebook controls made through CreateComponent. Each control is rendered into an image by
 * paint and probed with rowsOf, columnsOf and runsInColumn, which compare exact RGB values. Qt
 * Test runs the slots in declaration order: initTestCase must load the package first, and the
 * unloading test must come last because after it no control can be created.
 */
#include "ComponentRegistry.h"
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>
#include <memory>

namespace {

// Default TColor values read through ColorToQColor, red taken from the low byte: 0xF6ACA5 becomes
// the ruled lines' qRgb(0xA5, 0xAC, 0xF6), 0x8F8FFF the margin's qRgb(0xFF, 0x8F, 0x8F) and
// 0x000080 the binder strip's qRgb(0x80, 0, 0); black is the holes' fill.
const QRgb paper = qRgb(0xFF, 0xFF, 0xFF);
const QRgb lightBlue = qRgb(0xA5, 0xAC, 0xF6);
const QRgb lightRed = qRgb(0xFF, 0x8F, 0x8F);
const QRgb maroon = qRgb(0x80, 0x00, 0x00);
const QRgb black = qRgb(0, 0, 0);

// The binding's own shades: grey, neither black nor white.
bool isGrey(QRgb c)
{
    // Excluding 0 and 0xFF keeps a hole's black and the white paper from passing as the binding.
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0 && qRed(c) < 0xFF;
}

bool isDarkGrey(QRgb c)
{
    // Below 0x90 picks out the darker spine band where stacked ring pieces meet.
    return isGrey(c) && qRed(c) < 0x90;
}

QImage paint(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::green); // shows through wherever the control leaves a pixel unpainted
    // render runs the control's own painting into the image at the control's size, without the
    // control being shown.
    widget->render(&image);
    return image;
}

// Each row, top to bottom, whose pixel in column x equals the colour exactly; an empty list means
// the colour never appears there.
QList<int> rowsOf(const QImage &image, int x, QRgb colour)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == colour)
            rows << y;
    return rows;
}

QList<int> columnsOf(const QImage &image, int y, QRgb colour)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == colour)
            columns << x;
    return columns;
}

// First and last row of each vertical run of the colour in column x.
QList<QPair<int, int>> runsInColumn(const QImage &image, int x, QRgb colour)
{
    QList<QPair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != colour)
            continue;
        // A hit directly below the last run's end extends that run; any gap starts a new one, so
        // two holes in one column give two pairs, e.g. {65, 84} and {215, 234}.
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs << qMakePair(y, y);
    }
    return runs;
}

class PaintCounter : public QObject
{
public:
    int count = 0;
    // Returning false lets every paint event still reach the control, so counting does not stop it
    // painting.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

class TestRingNotebook : public QObject
{
    Q_OBJECT

    void *package = nullptr;

    // Works only while the package is registered, since the control is made by class name;
    // otherwise a null pointer comes back. setProperty returns false for a name the class does not
    // declare or a value it cannot take, which is warned about rather than failed.
    static std::unique_ptr<QWidget> notebook(const QSize &size, const QVariantMap &properties = {})
    {
        std::unique_ptr<QWidget> widget(CreateComponent(QStringLiteral("TRingNotebook")));
        if (!widget)
            return widget;
        widget->resize(size);
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            if (!widget->setProperty(it.key().toLatin1(), it.value()))
                qWarning("no property %s", qPrintable(it.key()));
        return widget;
    }

private slots:
    void initTestCase()
    {
        const QString binDir = qEnvironmentVariable("TUVILA_BIN_DIR");
        QVERIFY2(!binDir.isEmpty(), "TUVILA_BIN_DIR names the program folder");
        const QByteArray path = QFile::encodeName(binDir + "/Spirella4.bpl");
        package = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(package, dlerror());
        // Register is declared extern "C" with default visibility, so dlsym finds it unmangled.
        auto registerProc = reinterpret_cast<void (*)()>(dlsym(package, "Register"));
        QVERIFY2(registerProc, "Register is exported under its plain name");
        registerProc();
        registerProc(); // a designer may register twice; the palette still has the class once
    }

    void registerPutsTheControlOnPallimo()
    {
        // One page and one entry despite the two Register calls.
        QCOMPARE(PalettePages().count(QStringLiteral("Pallimo")), 1);
        const QList<TPaletteEntry> entries = PaletteEntries(QStringLiteral("Pallimo"));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().ClassName, QStringLiteral("TRingNotebook"));
        QCOMPARE(entries.first().Icon.pixmap(24, 24).size(), QSize(24, 24));

        QWidget form;
        QWidget *control = CreateComponent(QStringLiteral("TRingNotebook"), &form);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), &form);
        // An unknown class name yields null rather than some other control.
        QVERIFY(!CreateComponent(QStringLiteral("TNoSuchControl"), &form));
    }

    void packageCarriesItsPictures()
    {
        const QImage ring(QStringLiteral(":/Spirella4/RINGBINDER"));
        // 38 is the repeat height of the stacked rings; 52 is why later pixel checks start at
        // column 52, right of the widest wire loop.
        QCOMPARE(ring.size(), QSize(52, 38));
        // drawRings makes every pixel of the top-left colour transparent, so this background is
        // what lets the paper and strip show through.
        QCOMPARE(ring.pixel(0, 0), paper);
        for (int y = 0; y < ring.height(); ++y) {
            for (int x = 0; x < ring.width(); ++x) {
                const QRgb c = ring.pixel(x, y);
                QVERIFY2(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c), "shades of grey only");
            }
            // Columns 14 to 27 lie between the 14-pixel binder strip and BinderWidth 28, where the
            // paper begins, so the spine fills that gap on every row.
            for (int x = 14; x <= 27; ++x)
                QVERIFY2(isGrey(ring.pixel(x, y)), "the spine band runs the full height");
            QCOMPARE(ring.pixel(0, y), paper);
            QCOMPARE(ring.pixel(1, y), paper);
        }
        for (int y : {0, 1, 36, 37}) // the rows where stacked pieces meet: spine only
            for (int x = 14; x <= 27; ++x)
                QVERIFY2(isDarkGrey(ring.pixel(x, y)), "a dark spine band");
        QVERIFY2(!rowsOf(ring, 2, paper).isEmpty() && rowsOf(ring, 2, paper).size() < ring.height(),
                 "the wire loop starts at x 2");
        QVERIFY2(rowsOf(ring, 51, paper).size() < ring.height(), "the wire reaches the right edge");

        const QImage icon(QStringLiteral(":/Spirella4/TRINGNOTEBOOK"));
        QCOMPARE(icon.size(), QSize(24, 24));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                colours << icon.pixel(x, y);
        QVERIFY(colours.size() <= 16);
    }

    void newControlIsRuledNotebookPaper()
    {
        auto control = notebook(QSize(200, 120));
        QVERIFY(control);
        const QMetaObject *meta = control->metaObject();
        QStringList names;
        // Starting at propertyOffset skips QWidget's own properties, leaving TRingNotebook's in
        // declaration order.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            names << meta->property(i).name();
        QCOMPARE(names, QStringList({"ShowRingBinder", "ShowHoles", "PaperColor", "LineSpace", "LineColor",
                                     "MarginPosition", "MarginColor", "HolePosition", "BinderColor"}));
        // Colours come back as quint32 TColor values, so the expected ones are unsigned to compare
        // equal as variants.
        const QVariantList initial{true, false, 0xFFFFFFu, 23, 0xF6ACA5u, 80, 0x8F8FFFu, 60, 0x000080u};
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(control->property(names[i].toLatin1()), initial[i]);

        const QImage image = paint(control.get());
        // Row 23 is the first ruled line at the default spacing of 23; column 108 is the margin,
        // 80 past BinderWidth 28.
        QCOMPARE(image.pixel(150, 10), paper);
        QCOMPARE(image.pixel(150, 23), lightBlue);
        QCOMPARE(image.pixel(108, 10), lightRed);
        // The strip shows through the ring picture's top row, so row 0 is maroon across the whole
        // 14-pixel strip.
        QCOMPARE(columnsOf(image, 0, maroon), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(isGrey(image.pixel(20, y)), "the spine runs down the whole edge");
        QVERIFY2(rowsOf(image.copy(0, 0, 14, 38), 8, maroon).size() < 38,
                 "the wire loops lie over the strip");
        // The rings repeat every 38 rows; the paper's lines start right of the spine.
        QCOMPARE(image.copy(0, 0, 28, 38), image.copy(0, 38, 28, 38));
        // ShowHoles starts false, so no black pixel appears anywhere.
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(columnsOf(image, y, black).isEmpty(), "no holes");
    }

    void ruledLines_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lineSpace");
        QTest::addColumn<QList<int>>("rows");
        // Lines fall on y = LineSpace, 2 × LineSpace and so on while y < height: at height 46 the
        // second would land on row 46, outside the control. Row 0 is never ruled.
        QTest::newRow("one line at 46 high") << 46 << 23 << QList<int>{23};
        QTest::newRow("none when height is the spacing") << 23 << 23 << QList<int>{};
        QTest::newRow("every 23 rows") << 100 << 23 << QList<int>{23, 46, 69, 92};
        QTest::newRow("spacing 1") << 5 << 1 << QList<int>{1, 2, 3, 4};
        QTest::newRow("spacing 0 rules nothing") << 100 << 0 << QList<int>{};
        QTest::newRow("negative spacing rules nothing") << 100 << -7 << QList<int>{};
    }

    void ruledLines()
    {
        QFETCH(int, height);
        QFETCH(int, lineSpace);
        QFETCH(QList<int>, rows);
        auto control = notebook(QSize(200, height), {{"LineSpace", lineSpace}});
        const QImage image = paint(control.get());
        // Column 199 meets only lines; along each line every column from 52, past the ring
        // pictures, has the line colour except the margin at 108, which is drawn later over it.
        QCOMPARE(rowsOf(image, 199, lightBlue), rows);
        for (int y : rows)
            for (int x = 52; x < 200; ++x)
                QCOMPARE(image.pixel(x, y), x == 108 ? lightRed : lightBlue);
    }

    void marginLine_data()
    {
        QTest::addColumn<bool>("showRingBinder");
        QTest::addColumn<int>("marginPosition");
        QTest::addColumn<QList<int>>("columns");
        // The expected column is MarginPosition plus BinderWidth, 28 with the binding shown and 0
        // without: 80 gives 108, 30 gives 58.
        QTest::newRow("initial") << true << 80 << QList<int>{108};
        QTest::newRow("moved") << true << 30 << QList<int>{58};
        QTest::newRow("without binding") << false << 80 << QList<int>{80};
        QTest::newRow("0 shows none") << true << 0 << QList<int>{};
        QTest::newRow("negative shows none") << true << -5 << QList<int>{};
    }

    void marginLine()
    {
        QFETCH(bool, showRingBinder);
        QFETCH(int, marginPosition);
        QFETCH(QList<int>, columns);
        auto control = notebook(QSize(200, 100),
                                {{"ShowRingBinder", showRingBinder}, {"MarginPosition", marginPosition}});
        const QImage image = paint(control.get());
        // Row 40 lies between the ruled lines at 23 and 46, so only the margin can match there.
        QCOMPARE(columnsOf(image, 40, lightRed), columns);
        for (int x : columns)
            QCOMPARE(rowsOf(image, x, lightRed).size(), 100); // over the ruled lines too
    }

    void holes_data()
    {
        QTest::addColumn<bool>("showRingBinder");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("centreX");
        QTest::addColumn<QList<int>>("centresY");
        // x is HolePosition 60 plus BinderWidth, giving 88 or 60; y is height / 4 and height minus
        // that, so 101 gives 25 and 76.
        QTest::newRow("100 high") << true << 100 << 88 << QList<int>{25, 75};
        QTest::newRow("101 high") << true << 101 << 88 << QList<int>{25, 76};
        QTest::newRow("without binding") << false << 100 << 60 << QList<int>{25, 75};
    }

    // A hole is 20 pixels across: centre c covers c - 10 to c + 9.
    void holes()
    {
        QFETCH(bool, showRingBinder);
        QFETCH(int, height);
        QFETCH(int, centreX);
        QFETCH(QList<int>, centresY);
        auto control =
            notebook(QSize(200, height), {{"ShowRingBinder", showRingBinder}, {"ShowHoles", true}});
        const QImage image = paint(control.get());
        QList<QPair<int, int>> expected;
        for (int y : centresY)
            expected << qMakePair(y - 10, y + 9);
        // In drawHole even the top row (dy = -9.5, half about 3.12) spans offsets -3 to 2, so all
        // 20 rows cover the centre column and each hole forms one run.
        QCOMPARE(runsInColumn(image, centreX, black), expected);
        for (int y : centresY) {
            // In the centre row dy = 0.5 and half is about 9.99, so left = -10 and right = 9: 20
            // pixels.
            const QList<int> across = columnsOf(image, y, black);
            QCOMPARE(across.size(), 20);
            QCOMPARE(across.first(), centreX - 10);
        }
    }

    void withoutBinderEverythingMovesLeft()
    {
        const QVariantMap shown{{"ShowHoles", true}, {"LineSpace", 17}};
        QVariantMap hidden = shown;
        hidden.insert("ShowRingBinder", false);
        auto withBinder = notebook(QSize(300, 200), shown);
        auto without = notebook(QSize(300, 200), hidden);
        const QImage on = paint(withBinder.get());
        const QImage off = paint(without.get());
        // With the binding every layer moves right by 28, so columns 52 onward match columns 24
        // onward without it; 248 is the rest of the 300-pixel width.
        QCOMPARE(on.copy(52, 0, 248, 200), off.copy(24, 0, 248, 200));
        // Without the binding the holes start at 60 - 10 = 50 and the margin sits at 80, so the
        // first 50 columns hold only paper and lines.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 50; ++x)
                QVERIFY2(off.pixel(x, y) == paper || off.pixel(x, y) == lightBlue, "no strip, no rings");
        // Lines begin at x 0 once BinderWidth is 0.
        QCOMPARE(off.pixel(0, 17), lightBlue);
    }

    void settingTheCurrentValueDoesNotRepaint_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("otherValue");
        QTest::newRow("ShowRingBinder") << QByteArray("ShowRingBinder") << QVariant(false);
        QTest::newRow("ShowHoles") << QByteArray("ShowHoles") << QVariant(true);
        QTest::newRow("PaperColor") << QByteArray("PaperColor") << QVariant(0xEEEEEEu);
        QTest::newRow("LineSpace") << QByteArray("LineSpace") << QVariant(30);
        QTest::newRow("LineColor") << QByteArray("LineColor") << QVariant(0x123456u);
        QTest::newRow("MarginPosition") << QByteArray("MarginPosition") << QVariant(40);
        QTest::newRow("MarginColor") << QByteArray("MarginColor") << QVariant(0x0000FFu);
        QTest::newRow("HolePosition") << QByteArray("HolePosition") << QVariant(70);
        QTest::newRow("BinderColor") << QByteArray("BinderColor") << QVariant(0x008000u);
    }

    void settingTheCurrentValueDoesNotRepaint()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, otherValue);
        auto control = notebook(QSize(200, 100));
        PaintCounter paints;
        control->installEventFilter(&paints);
        control->show();
        // The extra 20 ms lets paints already queued after the first one arrive before counting
        // restarts from zero.
        QVERIFY(QTest::qWaitForWindowExposed(control.get()));
        QTRY_VERIFY(paints.count > 0);
        QTest::qWait(20);

        paints.count = 0;
        // setField finds the value unchanged and returns before update, so no paint may arrive
        // within 50 ms.
        QVERIFY(control->setProperty(property, control->property(property)));
        QTest::qWait(50);
        QCOMPARE(paints.count, 0);

        QVERIFY(control->setProperty(property, otherValue));
        QCOMPARE(control->property(property), otherValue);
        // A new value calls update, whose paint comes later from the event loop, hence the
        // retrying check.
        QTRY_VERIFY(paints.count > 0);
    }

    void screenshotLooksLikeANotebookPage()
    {
        auto control = notebook(QSize(400, 300), {{"ShowHoles", true}});
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("notebook.png");
        // The PNG saved from grab, read back as RGB32, must match render's image pixel for pixel.
        QVERIFY(control->grab().save(file));
        const QImage shot = QImage(file).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(400, 300));
        QCOMPARE(shot, paint(control.get()));
        // Height 300 puts the hole centres at 75 and 225.
        QCOMPARE(runsInColumn(shot, 88, black), (QList<QPair<int, int>>{{65, 84}, {215, 234}}));
        // 23 × 13 = 299 is the last ruled row below 300.
        QCOMPARE(rowsOf(shot, 399, lightBlue).size(), 13);
        QCOMPARE(rowsOf(shot, 108, lightRed).size(), 300);
        // The spine covers column 20 on every row, including the partial ring tile drawn from row
        // 266.
        QCOMPARE(rowsOf(shot, 20, paper).size(), 0);
    }

    // Last: after the package is gone nothing of it may stay on the palette.
    void unloadingTakesTheControlOffThePalette()
    {
        const QString binDir = qEnvironmentVariable("TUVILA_BIN_DIR");
        // Copied before unloading, then checked afterwards.
        const QStringList pages = PalettePages();
        const QList<TPaletteEntry> kept = PaletteEntries(QStringLiteral("Pallimo"));
        // Unloading runs the package's static destructors, where PaletteGuard unregisters the
        // class because Register set its flag.
        QCOMPARE(dlclose(package), 0);
        package = nullptr;
        const QByteArray path = QFile::encodeName(binDir + "/Spirella4.bpl");
        // RTLD_NOLOAD returns a handle only while the file is still mapped, and that handle adds a
        // reference, so it is closed again.
        void *stillMapped = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        if (stillMapped)
            dlclose(stillMapped);
        QVERIFY2(!stillMapped, "the package unloads");
        QVERIFY(!PalettePages().contains(QStringLiteral("Pallimo")));
        QVERIFY(!CreateComponent(QStringLiteral("TRingNotebook")));
        QVERIFY(!QFile::exists(QStringLiteral(":/Spirella4/RINGBINDER")));
        // What a designer kept from the palette stays readable.
        QVERIFY(pages.contains(QStringLiteral("Pallimo")));
        QCOMPARE(kept.first().ClassName, QStringLiteral("TRingNotebook"));
        QCOMPARE(kept.first().Icon.pixmap(24, 24).toImage().pixel(0, 0), qRgb(192, 192, 192));
    }
};

// QTEST_MAIN creates the application object that widgets need and runs the slots; the moc include
// supplies the Q_OBJECT code for the class defined in this file.
QTEST_MAIN(TestRingNotebook)
#include "tst_ringnotebook.moc"
