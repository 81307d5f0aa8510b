#include "WrappedText.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <cmath>

namespace {

// The text as QTextLayout wraps it in one piece, the way it is meant to look.
QImage wrappedByQt(const QString &text, const QFont &font, qreal lineWidth, qreal &height)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    QImage image(std::ceil(lineWidth), std::ceil(height), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(&painter, QPointF());
    return image;
}

} // namespace

class TestWrappedText : public QObject
{
    Q_OBJECT

private slots:
    void wrapsAsQt_data();
    void wrapsAsQt();
};

// A word too wide for a line is laid out apart from the text around it; the lines come out as
// QTextLayout makes them of the whole text, with no line lost, doubled or left empty between.
void TestWrappedText::wrapsAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("lineWidth");

    const QString x(1000, 'x');
    const QString y(400, 'y');
    QTest::newRow("empty") << QString() << 100.0;
    QTest::newRow("words") << QString("Palun t\u00e4itke m\u00f5lemad v\u00e4ljad").repeated(20) << 100.0;
    QTest::newRow("ends with a line break") << QString("rida\nrida\n") << 100.0;
    QTest::newRow("long word alone") << x << 100.0;
    QTest::newRow("long word among words")
        << "Cannot open file /home/" + x + ".csv ei ole s\u00f5nastik" << 100.0;
    QTest::newRow("long word between line breaks") << "rida\n" + x + "\nrida" << 100.0;
    QTest::newRow("long word between empty lines") << "\n\n" + x + "\n\n" << 100.0;
    QTest::newRow("long word ends with a blank") << x + " rida" << 100.0;
    QTest::newRow("two long words") << x + " " + y + y << 100.0;
    QTest::newRow("long word of accented letters") << QString("e\u0301").repeated(500) << 100.0;
    QTest::newRow("long word a line holds") << "rida " + x << 20000.0;
    QTest::newRow("blanks inside a word of the line-break rules")
        << QString("(( (((( ").repeated(100) << 100.0;
    QTest::newRow("line narrower than a letter") << "ab " + y << 1.0;
}

void TestWrappedText::wrapsAsQt()
{
    QFETCH(QString, text);
    QFETCH(qreal, lineWidth);
    const QFont font = QApplication::font();
    qreal height = 0;
    const QImage expected = wrappedByQt(text, font, lineWidth, height);
    const WrappedText wrapped(text, font, lineWidth);
    QCOMPARE(wrapped.height(), height);

    QImage whole(expected.size(), expected.format());
    whole.fill(Qt::white);
    QPainter painter(&whole);
    wrapped.draw(painter, QPointF(), whole.rect());
    QVERIFY(whole == expected);

    // A strip of it, as scrolling asks, is painted with every line that reaches into it.
    const QRect strip(0, whole.height() / 3 + 1, whole.width(), 37);
    whole.fill(Qt::white);
    wrapped.draw(painter, QPointF(), strip);
    QVERIFY(whole.copy(strip) == expected.copy(strip));
}

QTEST_MAIN(TestWrappedText)
#include "tst_wrappedtext.moc"
