/*
 * Tests TIvTextDictionary and TIvTranslator. language.txt lists the language codes in order, with
 * index 0 the first code. translat.txt holds entries, each an original line followed by "CODE:
 * text" lines, with blank lines between entries. Translate returns the current or a given
 * language's text, and the original when there is none. Problems collects the lines the dictionary
 * could not use, tagged with file name and line number. The free function Translate works through
 * the dictionary that exists at the time, and TIvTranslator rewrites the texts of a form's widgets
 * each time the language changes.
 */
#include "TIvTextDictionary.h"
#include "TIvTranslator.h"
#include "TParamTreeview.h"
#include "Translate.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Three codes: EW is 0, UK is 1 and SF is 2; SF has no "=" and is still a code; CRLF and LF are
// mixed.
const QByteArray Languages = "# codes\nEW = Eesti\r\nUK = English\nSF\n";

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    // The file format as a teacher may write it: a byte order mark, either line end, comments,
    // blanks at the ends, escapes, empty translations, and lines that make no sense.
    void fileFormat()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("language.txt"), Languages));
        // The first three bytes are a UTF-8 byte order mark.
        QVERIFY(writeFile(dir.filePath("translat.txt"), "\xEF\xBB\xBF# comment\r\n"
                                                        "Katkesta\r\n"
                                                        "UK:   Cancel  \r\n"
                                                        "# a comment inside an entry\n"
                                                        "SF: Peruuta\n"
                                                        "\n\n"
                                                        "Fonts:\n"
                                                        "EW: Font:\n"
                                                        "SF:\n"
                                                        "\n"
                                                        "\\#1\\s\n"
                                                        "UK: one\\nline\\\\two\\x\n"
                                                        "XX: unknown language\n"
                                                        "no colon here\n"
                                                        "\n"
                                                        "Katkesta\n"
                                                        "UK: Stop\n"));
        TIvTextDictionary dict(nullptr, dir.filePath("translat.txt"), dir.filePath("language.txt"));
        QCOMPARE(dict.LanguageCodes(), QStringList({"EW", "UK", "SF"}));
        QCOMPARE(dict.LanguageName(1), QStringLiteral("English"));

        dict.SetLanguage(1);
        QCOMPARE(dict.Translate("Katkesta"), QStringLiteral("Stop")); // the later entry counts
        // In the key "\#1\s", "\#" keeps the line from being a comment and "\s" is a blank. In the
        // text, "\n" is a line break, "\\" a backslash, and the unknown "\x" stays as it is.
        QCOMPARE(dict.Translate("#1 "), QStringLiteral("one\nline\\two\\x"));
        QCOMPARE(dict.Translate("Fonts:"), QStringLiteral("Fonts:")); // no UK line
        QCOMPARE(dict.Translate("Unknown"), QStringLiteral("Unknown"));
        QCOMPARE(dict.Translate("Katkesta", 2), QStringLiteral("Katkesta")); // the second entry has no SF
        QCOMPARE(dict.Translate("Fonts:", 0), QStringLiteral("Font:"));
        QVERIFY(!dict.HasTranslation("Fonts:", 2)); // "SF:" with nothing after it
        // Index 4 names no language, so every text is its own original.
        dict.SetLanguage(4);
        QCOMPARE(dict.Translate("Fonts:"), QStringLiteral("Fonts:"));

        const QString problems = dict.Problems().join('\n');
        QCOMPARE(dict.Problems().size(), 3);
        QVERIFY2(problems.contains("translat.txt:14:") && problems.contains("translat.txt:15:") &&
                     problems.contains("translat.txt:17:"),
                 qPrintable(problems));
    }

    // A file whose last line has no line end after it, as editors may save it, keeps that line.
    void lastLineWithoutLineEnd_data()
    {
        QTest::addColumn<QByteArray>("translations");
        // The final "UK: Yes" has no line end; the CR row uses lone carriage returns as line ends.
        QTest::newRow("LF") << QByteArray("Ei\nUK: No\n\nJah\nUK: Yes");
        QTest::newRow("CRLF") << QByteArray("Ei\r\nUK: No\r\n\r\nJah\r\nUK: Yes");
        QTest::newRow("CR") << QByteArray("Ei\rUK: No\r\rJah\rUK: Yes");
    }

    void lastLineWithoutLineEnd()
    {
        QFETCH(QByteArray, translations);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("language.txt"), Languages));
        QVERIFY(writeFile(dir.filePath("translat.txt"), translations));
        TIvTextDictionary dict(nullptr, dir.filePath("translat.txt"), dir.filePath("language.txt"));
        // Keys are listed in file order.
        QCOMPARE(dict.Keys(), QStringList({"Ei", "Jah"}));
        QCOMPARE(dict.Translate("Jah", 1), QStringLiteral("Yes"));
        QVERIFY2(dict.Problems().isEmpty(), qPrintable(dict.Problems().join('\n')));
    }

    // The current directory first, then the program folder; no files at all: every text itself.
    void whereTheFilesAre()
    {
        QTemporaryDir program;
        QTemporaryDir current;
        QVERIFY(writeFile(program.filePath("language.txt"), Languages));
        QVERIFY(writeFile(program.filePath("translat.txt"), "Jah\nUK: Yes (program)\n"));
        QVERIFY(writeFile(current.filePath("translat.txt"), "Jah\nUK: Yes (current)\n"));
        const QString before = QDir::currentPath();
        // With plain file names, the current folder is searched before the program folder given as
        // the fourth argument.
        QDir::setCurrent(current.path());
        {
            TIvTextDictionary dict(nullptr, "translat.txt", "language.txt", program.path());
            dict.SetLanguage(1);
            QCOMPARE(Translate("Jah"), QStringLiteral("Yes (current)"));
        }
        QDir::setCurrent(before);
        QCOMPARE(Translate("Jah"), QStringLiteral("Jah")); // the dictionary is gone
        // A folder that does not exist, with the current folder restored, leaves no file to read.
        TIvTextDictionary none(nullptr, "translat.txt", "language.txt", program.filePath("missing"));
        none.SetLanguage(1);
        QCOMPARE(Translate("Jah"), QStringLiteral("Jah"));
    }

    // A FIFO in a file's place reads as a missing file instead of waiting for a writer.
    void fifoReadsAsMissing()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("language.txt"), Languages));
        QVERIFY(writeFile(dir.filePath("translat.txt"), "Jah\nUK: Yes\n"));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        {
            // A FIFO as the translations file gives no entries, while the languages still load.
            TIvTextDictionary dict(nullptr, dir.filePath("pipe"), dir.filePath("language.txt"));
            QCOMPARE(dict.LanguageCodes().size(), 3);
            QVERIFY(dict.Keys().isEmpty());
        }
        TIvTextDictionary dict(nullptr, dir.filePath("translat.txt"), dir.filePath("pipe"));
        QVERIFY(dict.LanguageCodes().isEmpty());
        // Without a language list, "UK" is an unknown code, so its line gives no translation.
        QVERIFY(!dict.HasTranslation("Jah", 1)); // "UK" is in no language list
    }

    // Captions, hints and tree nodes follow the language both ways; a text the program sets
    // afterwards is taken as the new original.
    void translator()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("language.txt"), Languages));
        QVERIFY(writeFile(dir.filePath("translat.txt"), "Katkesta\nUK: Cancel\nSF: Peruuta\n\n"
                                                        "Vihje\nUK: Hint\n\n"
                                                        "Aken\nUK: Window\n\n"
                                                        "<B>Rühm</B>\nUK: <B>Group</B>\n\n"
                                                        "Uus\nUK: New\n"));
        TIvTextDictionary dict(nullptr, "translat.txt", "language.txt", dir.path());
        QWidget form;
        form.setWindowTitle("Aken");
        auto *button = new QPushButton("Katkesta", &form);
        button->setToolTip("Vihje");
        auto *label = new QLabel("Katkesta", &form);
        auto *tree = new TParamTreeview(&form);
        tree->AddChild(nullptr, "<B>Rühm</B>");
        // The translator is made after the widgets exist, and takes their texts at that moment as
        // the originals.
        TIvTranslator translator(&form, &dict);

        dict.SetLanguage(1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Window"));
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
        QCOMPARE(button->toolTip(), QStringLiteral("Hint"));
        QCOMPARE(tree->NodeText(tree->topLevelItem(0)), QStringLiteral("<B>Group</B>"));
        dict.SetLanguage(2);
        QCOMPARE(button->text(), QStringLiteral("Peruuta"));
        // No SF line for the hint, so it falls back to its original "Vihje".
        QCOMPARE(button->toolTip(), QStringLiteral("Vihje"));
        // A text set while SF is active becomes the label's new original, which language 1 then
        // translates.
        label->setText("Uus");
        dict.SetLanguage(1);
        QCOMPARE(label->text(), QStringLiteral("New"));
        dict.SetLanguage(0);
        QCOMPARE(button->text(), QStringLiteral("Katkesta"));
        QCOMPARE(label->text(), QStringLiteral("Uus"));
        QCOMPARE(tree->NodeText(tree->topLevelItem(0)), QStringLiteral("<B>Rühm</B>"));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
