#include "FrameArt.h"
#include "FramePainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

// Every piece gets a colour of its own and, where it matters, transparent parts, so that the
// painted window shows which piece lies on top at each point.
namespace {

const QColor Background(0x80, 0x80, 0x80);
const QColor Tile(0x10, 0x20, 0x30), TileCorner(0x11, 0x21, 0x31);
const QColor Bottom(0x20, 0, 0), BottomMark(0x21, 0, 0);
const QColor Right(0x30, 0, 0), RightMark(0x31, 0, 0);
const QColor Left(0x40, 0, 0), LeftMark(0x41, 0, 0);
const QColor BottomLeft(0x50, 0, 0), BottomRight(0x60, 0, 0);
const QColor BarLeft(0, 0x70, 0), BarRight(0, 0x80, 0);
const QColor MiddleFirst(0, 0, 0x90), MiddleRest(0, 0, 0xa0);

QImage Piece(QSize size, QColor colour, QColor mark = QColor(), QRect clear = QRect())
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    if (mark.isValid())
        image.setPixelColor(0, 0, mark);
    for (int y = clear.top(); y <= clear.bottom(); ++y)
        for (int x = clear.left(); x <= clear.right(); ++x)
            image.setPixelColor(x, y, Qt::transparent);
    return image;
}

FrameImages TestImages()
{
    FrameImages images;
    const QSize edge(10, 10);
    images.IList = {Piece(edge, BottomLeft), Piece(edge, Bottom, BottomMark),
                    Piece(edge, BottomRight), Piece(edge, Right, RightMark),
                    // The left edge's two inner columns are clear, so the tile's first column shows.
                    Piece(edge, Left, LeftMark, QRect(8, 0, 2, 10))};
    const QSize bar(90, 48);
    QImage middle(bar, QImage::Format_ARGB32_Premultiplied);
    middle.fill(MiddleRest);
    for (int y = 0; y < 48; ++y)
        middle.setPixelColor(0, y, MiddleFirst);
    for (int x = 0; x < 90; ++x)
        middle.setPixelColor(x, 46, Qt::transparent), middle.setPixelColor(x, 47, Qt::transparent);
    // The ends leave the bar's inner part clear so the middle pieces show beside them; their
    // two lowest rows are clear so that the first tile row shows below the bar.
    images.HList = {Piece(bar, BarLeft, QColor(), QRect(70, 0, 20, 48)), middle,
                    Piece(bar, BarRight, QColor(), QRect(0, 0, 20, 48))};
    images.BList3 = {Piece(QSize(128, 128), Tile, TileCorner)};
    for (QImage *end : {&images.HList[0], &images.HList[2]})
        for (int x = 0; x < 90; ++x)
            end->setPixelColor(x, 46, Qt::transparent), end->setPixelColor(x, 47, Qt::transparent);
    return images;
}

QImage Paint(int W, int H)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    QPainter painter(&image);
    PaintFrame(painter, W, H, TestImages());
    return image;
}

bool Shows(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class TestFramePainter : public QObject
{
    Q_OBJECT
private slots:
    void piecesMeetInOrder_data();
    void piecesMeetInOrder();
    void narrowWindowHasNoBarMiddle();
    void lowWindowHasNoTile();
    void artHasTheFixedSizes();
};

void TestFramePainter::piecesMeetInOrder_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::newRow("screen") << 800 << 600;
    QTest::newRow("odd size") << 1023 << 767;
    QTest::newRow("one middle piece") << 171 << 200;
}

void TestFramePainter::piecesMeetInOrder()
{
    QFETCH(int, W);
    QFETCH(int, H);
    const QImage image = Paint(W, H);
    auto at = [&](int x, int y) { return image.pixelColor(x, y); };

    // Tiles from (10, 48), every 128 pixels; nothing painted above or left of them.
    QCOMPARE(at(10, 48), TileCorner);
    QCOMPARE(at(138, 48), TileCorner);
    QCOMPARE(at(10, 176), TileCorner);
    QCOMPARE(at(11, 49), Tile);
    QCOMPARE(at(9, 100), Background);
    QCOMPARE(at(50, 47), Background);

    // Edges: the bottom one from x 11, the sides from y 10, the left one from x 1.
    QCOMPARE(at(11, H - 10), BottomMark);
    QCOMPARE(at(21, H - 10), BottomMark);
    QCOMPARE(at(W - 10, 60), RightMark);
    QCOMPARE(at(1, 60), LeftMark);
    QCOMPARE(at(0, 60), Background);

    // Top bar: ends at (1, 1) and (W - 90, 1) over the side edges; between them the middle
    // piece's first column, drawn from x 80 one pixel apart up to W - 91.
    QCOMPARE(at(0, 0), Background);
    QCOMPARE(at(1, 1), BarLeft);
    QCOMPARE(at(5, 20), BarLeft);
    QCOMPARE(at(79, 10), Background);
    QCOMPARE(at(80, 10), MiddleFirst);
    QCOMPARE(at(W - 91, 10), MiddleFirst);
    QCOMPARE(at(W - 90, 10), MiddleRest);
    QCOMPARE(at(W - 70, 1), BarRight);
    QCOMPARE(at(W - 1, 45), BarRight);

    // Corners over the edges.
    QCOMPARE(at(1, H - 10), BottomLeft);
    QCOMPARE(at(10, H - 1), BottomLeft);
    QCOMPARE(at(W - 10, H - 10), BottomRight);
    QCOMPARE(at(W - 1, H - 1), BottomRight);
    QCOMPARE(at(W - 11, H - 1), Bottom);
}

void TestFramePainter::narrowWindowHasNoBarMiddle()
{
    const QImage image = Paint(170, 200);
    QVERIFY(!Shows(image, MiddleFirst));
    QVERIFY(!Shows(image, MiddleRest));
    QCOMPARE(image.pixelColor(80, 10), Background);
}

void TestFramePainter::lowWindowHasNoTile()
{
    const QImage image = Paint(400, 47);
    QVERIFY(!Shows(image, Tile));
    QVERIFY(!Shows(image, TileCorner));
    QVERIFY(Shows(Paint(400, 60), TileCorner));
}

void TestFramePainter::artHasTheFixedSizes()
{
    const FrameImages images = MakeFrameImages();
    QCOMPARE(images.IList.size(), 5);
    for (const QImage &piece : images.IList)
        QCOMPARE(piece.size(), QSize(10, 10));
    QCOMPARE(images.HList.size(), 3);
    for (const QImage &piece : images.HList)
        QCOMPARE(piece.size(), QSize(90, 48));
    QCOMPARE(images.BList3.size(), 1);
    QCOMPARE(images.BList3[0].size(), QSize(128, 128));
    QVERIFY(!images.BList3[0].hasAlphaChannel());

    // The close picture is round: clear corners, solid middle.
    const QImage glyph = MakeCloseGlyph();
    QCOMPARE(glyph.size(), QSize(32, 32));
    QCOMPARE(qAlpha(glyph.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(glyph.pixel(31, 31)), 0);
    QCOMPARE(qAlpha(glyph.pixel(16, 16)), 255);
}

QTEST_MAIN(TestFramePainter)
#include "tst_frame_painter.moc"
