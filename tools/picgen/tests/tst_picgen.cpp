/*
 * Checks the built picture sets through the Qt resources compiled into the test. Also checks the
 * list files against the words file, and the settings program's flag icons. FLAGS_LIST,
 * ANIMALS_LIST and WORDS_FILE are macros supplied by the build. The data-driven tests run once per
 * row, for the flag set and the animal set.
 */
#include "PictureList.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QSet>
#include <QStringDecoder>
#include <QTest>

namespace {

using WordSection = QMap<int, QString>;

// The words file as the games will read it, section by section (key = picture number).
QMap<QString, WordSection> readWordsFile(const QByteArray &bytes)
{
    // Lines are split on CRLF. "[name]" starts a section, and "key=value" lines go into the
    // current one. Lines before any header land in the section with the empty name.
    QMap<QString, WordSection> sections;
    QString section;
    const QString text = QString::fromUtf8(bytes);
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            // Creates the section even if it holds no entries.
            sections[section];
        } else if (line.contains(QLatin1Char('='))) {
            const int at = line.indexOf(QLatin1Char('='));
            // A non-numeric key becomes 0.
            sections[section].insert(line.left(at).toInt(), line.mid(at + 1));
        }
    }
    return sections;
}

// Which characters can be typed as right letters: the flag game compares the first letter as a
// capital and later letters either way, except that Õ Ä Ö Ü Å match only as the first letter;
// the animal game compares everything in lower case and takes the space.
bool typeable(const QString &word, bool flag)
{
    const QString small = QStringLiteral("abcdefghijklmnopqrstuvwxyzõäöüå");
    const QString capital = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÕÄÖÜÅ");
    for (int i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        // For flags, accented capitals pass only at index 0, while ASCII capitals pass anywhere
        // after it.
        const bool ok = flag ? (i == 0 ? capital.contains(c) : small.contains(c) || (c >= 'A' && c <= 'Z'))
                             : small.contains(c) || c == QLatin1Char(' ');
        if (!ok)
            return false;
    }
    // Also rejects empty words and words with outer spaces. For example, "kass" passes for animals
    // but fails for flags because its first letter is small.
    return !word.isEmpty() && word.trimmed() == word;
}

bool isWhite(QRgb pixel)
{
    // Any channel at 250 or below counts as coloured.
    return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
}

int colouredPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isWhite(image.pixel(x, y)) ? 0 : 1;
    return count;
}

} // namespace

class tst_Picgen : public QObject
{
    Q_OBJECT

private slots:
    void pictureSet_data();
    void pictureSet();
    void pictures_data();
    void pictures();
    void words_data();
    void words();
    void wordsFileFormat();
    void settingsFlags();
};

void tst_Picgen::pictureSet_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("glyphSize");
    // Each set has its own button picture size.
    QTest::newRow("flags") << "Banera_2" << 36 << QSize(36, 37);
    QTest::newRow("animals") << "Zoopa_2" << 120 << QSize(70, 58);
}

// The count, the button picture and the numbering, as the game looks them up.
void tst_Picgen::pictureSet()
{
    QFETCH(QString, prefix);
    QFETCH(int, count);
    QFETCH(QSize, glyphSize);
    const QString root = QStringLiteral(":/%1/").arg(prefix);

    QFile number(root + QStringLiteral("STRING/999"));
    QVERIFY(number.open(QIODevice::ReadOnly));
    QCOMPARE(number.readAll(), QByteArray::number(count));

    const QImage glyph(root + QStringLiteral("GLYPH"));
    QCOMPARE(glyph.size(), glyphSize);
    QVERIFY(glyph.hasAlphaChannel());
    // The corner must be fully transparent and the centre fully opaque.
    QCOMPARE(qAlpha(glyph.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(glyph.pixel(glyphSize.width() / 2, glyphSize.height() / 2)), 255);

    QVERIFY(QFile::exists(root + QStringLiteral("GIF/1.gif")));
    QVERIFY(QFile::exists(root + QStringLiteral("GIF/%1.gif").arg(count)));
    // Together with the next check, this pins the numbering to exactly 1..count.
    QVERIFY(!QFile::exists(root + QStringLiteral("GIF/%1.gif").arg(count + 1)));
    QVERIFY(!QFile::exists(root + QStringLiteral("GIF/0.gif")));
}

void tst_Picgen::pictures_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("count");
    QTest::newRow("flags") << "Banera_2" << 36;
    QTest::newRow("animals") << "Zoopa_2" << 120;
}

// Every picture is an animation of about 300 x 300 on white that visibly moves, and stays small.
void tst_Picgen::pictures()
{
    QFETCH(QString, prefix);
    QFETCH(int, count);
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral(":/%1/GIF/%2.gif").arg(prefix).arg(n);
        QMovie movie(name);
        QVERIFY2(movie.isValid(), qPrintable(name));
        // Between 8 and 12 stored frames.
        QVERIFY2(movie.frameCount() >= 8 && movie.frameCount() <= 12, qPrintable(name));
        QVERIFY(movie.jumpToFrame(0));
        const QImage first = movie.currentImage();
        QVERIFY2(first.width() >= 260 && first.width() <= 320 && first.height() == first.width(),
                 qPrintable(name));
        // Read the stored delay itself: QMovie's figure depends on how long decoding took.
        QImageReader reader(name);
        QVERIFY2(!reader.read().isNull(), qPrintable(name));
        QVERIFY2(reader.nextImageDelay() >= 80 && reader.nextImageDelay() <= 100, qPrintable(name));
        QVERIFY2(isWhite(first.pixel(0, 0)) && isWhite(first.pixel(first.width() - 1, 0)), qPrintable(name));
        // More than a tenth of the pixels must be coloured: over 9000 for 300×300.
        QVERIFY2(colouredPixels(first) > first.width() * first.height() / 10, qPrintable(name));

        // Steps to the frame halfway through and compares it with the first.
        for (int frame = 1; frame <= movie.frameCount() / 2; ++frame)
            QVERIFY(movie.jumpToNextFrame());
        QVERIFY2(movie.currentImage() != first, qPrintable(name));
        // Under 200 KiB per picture.
        QVERIFY2(QFile(name).size() < 200 * 1024, qPrintable(name));
    }
}

void tst_Picgen::words_data()
{
    QTest::addColumn<QString>("listFile");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("flag");
    QTest::newRow("flags") << FLAGS_LIST << "Flags" << 36 << true;
    QTest::newRow("animals") << ANIMALS_LIST << "Anim" << 120 << false;
}

// The words file holds exactly the words of the list, each one that a child can finish typing.
void tst_Picgen::words()
{
    QFETCH(QString, listFile);
    QFETCH(QString, section);
    QFETCH(int, count);
    QFETCH(bool, flag);

    PictureList list;
    QVERIFY2(list.load(listFile), qPrintable(list.errorString()));
    QCOMPARE(list.entries().size(), count);

    QFile file(QStringLiteral(WORDS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const WordSection words = readWordsFile(file.readAll()).value(section);
    QCOMPARE(words.size(), count);

    QSet<QString> emoji;
    for (const PictureEntry &entry : list.entries()) {
        const QString where = QStringLiteral("%1 %2").arg(section).arg(entry.number);
        QVERIFY2(typeable(entry.word, flag), qPrintable(where + QStringLiteral(": ") + entry.word));
        // The words-file entry keyed by the picture number must equal the list word.
        QCOMPARE(words.value(entry.number), entry.word);
        // Each emoji may appear at most once per list.
        QVERIFY2(!emoji.contains(entry.emoji), qPrintable(where + QStringLiteral(": picture used twice")));
        emoji.insert(entry.emoji);
    }
}

void tst_Picgen::wordsFileFormat()
{
    QFile file(QStringLiteral(WORDS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    QVERIFY(!utf8.hasError());
    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts mean there is no bare LF anywhere.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    // Each section header must appear exactly once.
    QCOMPARE(text.count(QStringLiteral("[Flags]\r\n")), 1);
    QCOMPARE(text.count(QStringLiteral("[Anim]\r\n")), 1);
}

// The settings program's language flags: small, eight frames, waving for ever.
void tst_Picgen::settingsFlags()
{
    // Each icon is 40×27 with 8 frames. A loopCount of -1 from QImageReader means it loops
    // forever.
    for (const char *code : {"EW", "UK", "SF", "DK", "SW"}) {
        const QString name = QStringLiteral(":/TuvilaConf_2/%1.gif").arg(QLatin1String(code));
        QImageReader reader(name);
        QVERIFY2(reader.canRead(), qPrintable(name));
        QCOMPARE(reader.size(), QSize(40, 27));
        QCOMPARE(reader.imageCount(), 8);
        QCOMPARE(reader.loopCount(), -1);
        QMovie movie(name);
        QVERIFY(movie.jumpToFrame(0));
        const QImage first = movie.currentImage();
        // The fifth frame must differ from the first.
        for (int frame = 1; frame <= 4; ++frame)
            QVERIFY(movie.jumpToNextFrame());
        QVERIFY2(movie.currentImage() != first, qPrintable(name));
    }
}

QTEST_MAIN(tst_Picgen)
#include "tst_picgen.moc"
