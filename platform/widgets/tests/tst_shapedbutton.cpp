/*
 * Tests TKvShapedButton, a button that reacts only where its glyph is opaque. init gives each test
 * a new shown Form, and cleanup deletes it together with the buttons made as its children. Every
 * button is 61 x 49 with the glyph drawn at 20, 14, so the glyph's opaque 10 x 10 square covers
 * button points 25 to 34 across and 19 to 28 down. A press outside it falls through to the Form,
 * which counts it. The tests check clicks, mousePressed signals, group behaviour of Down and how
 * the face is painted.
 */
#include "TKvShapedButton.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A 20 x 20 glyph whose opaque part is the 10 x 10 square in its middle.
QPixmap squareGlyph(bool withAlpha)
{
    QImage image(20, 20, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Without alpha, magenta fills the corners, and the button must treat it as a key colour, not
    // as part of the shape.
    image.fill(withAlpha ? QColor(Qt::transparent) : QColor(Qt::magenta));
    // Pixels 5 to 14 on both axes make the opaque square.
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            image.setPixelColor(x, y, Qt::red);
    return QPixmap::fromImage(image);
}

// Stands in for the shell form: counts the presses that reach it.
class Form : public QWidget
{
public:
    int presses = 0;

protected:
    // Only presses that the buttons let through arrive here.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class TestShapedButton : public QObject
{
    Q_OBJECT

private:
    Form *form = nullptr;

    TKvShapedButton *addButton(int left, int groupIndex = 1)
    {
        auto *button = new TKvShapedButton(form);
        button->setGeometry(left, 10, 61, 49); // glyph drawn at 20, 14 inside
        button->SetGlyph(squareGlyph(true));
        // Buttons with the same nonzero group index act as a group; index 0 is used where grouping
        // must not matter.
        button->SetGroupIndex(groupIndex);
        button->show();
        return button;
    }

private slots:
    void init()
    {
        form = new Form;
        form->resize(300, 100);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    void cleanup() { delete form; }

    void clickFollowsGlyphShape_data()
    {
        QTest::addColumn<bool>("withAlpha");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("hits");
        // (30, 24) is glyph pixel (10, 10), inside the square; (21, 15) is glyph pixel (1, 1), a
        // transparent or key-coloured corner.
        QTest::newRow("alpha, opaque centre") << true << QPoint(30, 24) << true;
        QTest::newRow("alpha, transparent corner of glyph") << true << QPoint(21, 15) << false;
        QTest::newRow("alpha, outside glyph") << true << QPoint(2, 2) << false;
        QTest::newRow("bitmap, opaque centre") << false << QPoint(30, 24) << true;
        QTest::newRow("bitmap, key colour") << false << QPoint(21, 15) << false;
    }
    void clickFollowsGlyphShape()
    {
        QFETCH(bool, withAlpha);
        QFETCH(QPoint, pos);
        QFETCH(bool, hits);
        auto *button = new TKvShapedButton(form);
        button->setGeometry(10, 10, 61, 49);
        button->SetGlyph(squareGlyph(withAlpha));
        button->show();
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QSignalSpy pressed(button, &TKvShapedButton::mousePressed);

        // mouseClick sends a press and a release at the same point, so a hit gives both signals.
        QTest::mouseClick(button, Qt::LeftButton, {}, pos);

        QCOMPARE(clicked.count(), hits ? 1 : 0);
        QCOMPARE(pressed.count(), hits ? 1 : 0);
        QCOMPARE(form->presses, hits ? 0 : 1); // a miss falls through to the form
    }

    void mouseDownComesBeforeClickForAnyButton()
    {
        TKvShapedButton *button = addButton(10, 0);
        QStringList order;
        connect(button, &TKvShapedButton::mousePressed, this,
                [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
                    order << QString("down %1 %2,%3").arg(int(b)).arg(x).arg(y);
                });
        connect(button, &QAbstractButton::clicked, this, [&] { order << "click"; });

        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 24));
        // The right button emits mousePressed but no clicked, as the recorded order shows.
        QTest::mouseClick(button, Qt::RightButton, {}, QPoint(31, 25));

        // Qt::LeftButton is 1 and Qt::RightButton is 2; x and y are the local press positions.
        QCOMPARE(order, QStringList({"down 1 30,24", "click", "down 2 31,25"}));
        QCOMPARE(form->presses, 0);
    }

    void groupKeepsLastPressedDown()
    {
        TKvShapedButton *a = addButton(10);
        TKvShapedButton *b = addButton(80);
        TKvShapedButton *other = addButton(150, 2);
        // A button in group 2 is set down by hand, to check that clicks in group 1 leave it down.
        other->SetDown(true);
        QSignalSpy bClicked(b, &QAbstractButton::clicked);

        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(30, 24));
        QVERIFY(a->Down());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 24));
        QVERIFY(!a->Down());
        QVERIFY(b->Down());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 24));
        QVERIFY(b->Down()); // AllowAllUp false
        QCOMPARE(bClicked.count(), 2);
        QVERIFY(other->Down()); // another group is left alone

        // With AllowAllUp set, clicking the button that is down raises it, so the group can have
        // none down.
        b->AllowAllUp = true;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 24));
        QVERIFY(!b->Down());
    }

    void disabledButtonEmitsNothing()
    {
        TKvShapedButton *button = addButton(10);
        button->setEnabled(false);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QSignalSpy pressed(button, &TKvShapedButton::mousePressed);

        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 24));

        QCOMPARE(clicked.count(), 0);
        QCOMPARE(pressed.count(), 0);
        QVERIFY(!button->Down());
    }

    void faceChangesWithHoverAndDisabled()
    {
        TKvShapedButton *button = addButton(10, 0);
        // Grabbing the button renders its face; the pixel at (30, 24) lies in the glyph's square.
        auto centre = [&] { return button->grab().toImage().pixelColor(30, 24); };
        const QColor normal = centre();
        QCOMPARE(normal, QColor(Qt::red));

        // The local, window and screen positions; the screen position is offset by the button's
        // place on the form.
        QEnterEvent enter(QPointF(30, 24), QPointF(30, 24), QPointF(40, 34));
        QCoreApplication::sendEvent(button, &enter);
        QVERIFY(button->Hovered());
        QVERIFY(centre().lightness() > normal.lightness());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QCOMPARE(centre(), normal);

        button->setEnabled(false);
        // A disabled face is painted less saturated than the normal red.
        QVERIFY(centre().saturation() < normal.saturation());
    }
};

QTEST_MAIN(TestShapedButton)
#include "tst_shapedbutton.moc"
