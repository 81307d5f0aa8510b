/*
 * Tests the conversion between single-byte code pages and Unicode. Text that every page can encode
 * must convert both ways unchanged. Bytes with no character decode to U+FFFD, and each character a
 * page cannot hold becomes one replacement byte. The calls without a page must behave as code page
 * 1257.
 */
#include "CodePage.h"

#include <QTest>

// Needed so that `CodePage` can be the type of a test data column and be fetched with `QFETCH`.
Q_DECLARE_METATYPE(CodePage)

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void undefinedBytes_data();
    void undefinedBytes();
    void unencodable_data();
    void unencodable();
    void systemPageIsDefault();
};

void TestCodePage::roundTrip_data()
{
    QTest::addColumn<CodePage>("page");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("1257 Estonian") << CodePage::Baltic1257
                                   << QByteArray("\xF5\xE4\xF6\xFC\xF0\xFE \xD5\xC4\xD6\xDC\xD0\xDE")
                                   << QString::fromUtf8("õäöüšž ÕÄÖÜŠŽ");
    QTest::newRow("1257 ASCII") << CodePage::Baltic1257 << QByteArray("Tere, 123!")
                                << QStringLiteral("Tere, 123!");
    QTest::newRow("1257 Lithuanian") << CodePage::Baltic1257 << QByteArray("\xE0\xE8\xE6\xEB")
                                     << QString::fromUtf8("ąčęė");
    QTest::newRow("1251 Cyrillic") << CodePage::Cyrillic1251
                                   << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xB8\xA8")
                                   << QString::fromUtf8("Привет ёЁ");
    QTest::newRow("1252 Western") << CodePage::Western1252 << QByteArray("\xE4\xF6\xFC\xF5\xE5 \x80\xDF")
                                  << QString::fromUtf8("äöüõå €ß");
    QTest::newRow("775 Estonian") << CodePage::BalticOem775
                                  << QByteArray("\xE4\x84\x94\x81\xD5\xD8 \xE5\x8E\x99\x9A\xBE\xCF")
                                  << QString::fromUtf8("õäöüšž ÕÄÖÜŠŽ");
    // An OEM page also holds line-drawing characters, which the Windows pages do not have.
    QTest::newRow("775 box drawing") << CodePage::BalticOem775 << QByteArray("\xC4\xC5\xD0")
                                     << QString::fromUtf8("─┼ą");
    // An empty input must give empty output in both directions.
    QTest::newRow("empty") << CodePage::Baltic1257 << QByteArray() << QString();
}

void TestCodePage::roundTrip()
{
    QFETCH(CodePage, page);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(AnsiToUnicode(bytes.toStdString(), page), text);
    QCOMPARE(QByteArray::fromStdString(UnicodeToAnsi(text, page)), bytes);
}

// These rows are only decoded. U+FFFD has no byte to go back to, so a round trip could not restore
// the input.
void TestCodePage::undefinedBytes_data()
{
    QTest::addColumn<CodePage>("page");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("1257 0xA1") << CodePage::Baltic1257 << QByteArray("a\xA1z")
                               << QString::fromUtf8("a\uFFFDz");
    QTest::newRow("1252 0x81 0x8D") << CodePage::Western1252 << QByteArray("\x81\x8D\xE4")
                                    << QString::fromUtf8("\uFFFD\uFFFDä");
    QTest::newRow("1251 0x98") << CodePage::Cyrillic1251 << QByteArray("\x98\xC0")
                               << QString::fromUtf8("\uFFFDА");
}

void TestCodePage::undefinedBytes()
{
    QFETCH(CodePage, page);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(AnsiToUnicode(bytes.toStdString(), page), text);
}

void TestCodePage::unencodable_data()
{
    QTest::addColumn<CodePage>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("replacement");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Cyrillic in 1257")
        << CodePage::Baltic1257 << QString::fromUtf8("aЖb") << '?' << QByteArray("a?b");
    QTest::newRow("Estonian in 1251")
        << CodePage::Cyrillic1251 << QString::fromUtf8("Õun") << '?' << QByteArray("?un");
    QTest::newRow("euro in 775") << CodePage::BalticOem775 << QString::fromUtf8("5€") << '?'
                                 << QByteArray("5?");
    // Each character outside the page costs exactly one byte of the caller's choice, here two
    // characters give two underscores.
    QTest::newRow("own replacement") << CodePage::Baltic1257 << QString::fromUtf8("日本ä") << '_'
                                     << QByteArray("__\xE4");
    // A character outside the Basic Multilingual Plane takes two UTF-16 units but still gives one
    // replacement byte.
    QTest::newRow("one byte for a surrogate pair")
        << CodePage::Baltic1257 << QString::fromUtf8("x🐘y") << '?' << QByteArray("x?y");
    // An unpaired high surrogate is replaced like any character the page cannot hold, and the next
    // character is kept.
    QTest::newRow("lone surrogate") << CodePage::Baltic1257 << (QString(QChar(0xD800)) + u'z') << '?'
                                    << QByteArray("?z");
}

void TestCodePage::unencodable()
{
    QFETCH(CodePage, page);
    QFETCH(QString, text);
    QFETCH(char, replacement);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(UnicodeToAnsi(text, page, replacement)), bytes);
}

// The page-less calls give the same results as the 1257 rows, so 1257 is their default.
void TestCodePage::systemPageIsDefault()
{
    QCOMPARE(FromAnsi("\xF5\xD0"), QString::fromUtf8("õŠ"));
    QCOMPARE(ToAnsi(QString::fromUtf8("žŽ")), std::string("\xFE\xDE"));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
