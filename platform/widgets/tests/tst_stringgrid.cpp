/*
 * Tests TAdvStringGrid's CSV reading and writing, with FormatCsv as the reference output. The
 * format uses ";" between fields and CRLF line ends, and quotes a field that holds the delimiter,
 * a quote, a line break or a blank at either end, doubling any quote inside. init gives each test
 * function and data row a new temporary folder. put and get move raw bytes, and path gives the
 * encoded name the grid takes. Failed loads and saves throw Exception and must leave the grid and
 * the file on disk as they were.
 */
#include "CsvFile.h"
#include "Exceptions.h"
#include "TAdvStringGrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Files are written and compared as bytes, exactly as they lie on disk.
class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, so each row starts in an
    // empty folder; the old QTemporaryDir removes its folder when it is replaced.
    void init();

    void roundTrip_data();
    void roundTrip();
    void readsOtherWriters_data();
    void readsOtherWriters();
    void failedLoadLeavesGrid_data();
    void failedLoadLeavesGrid();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void readOnlyFolderRewritesFileInPlace();
    void hiddenColumnsWrittenOnlyWhenTold();
    void rowsAndCurrentRow();

private:
    std::string path(const QString &name) const
    {
        // QFile::encodeName gives the name in the file system's 8-bit encoding, which is the form
        // of path the grid and the expected messages use.
        return QFile::encodeName(dir_->filePath(name)).toStdString();
    }
    void put(const QByteArray &bytes, const QString &name) const;
    QByteArray get(const QString &name) const;

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestStringGrid::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestStringGrid::put(const QByteArray &bytes, const QString &name) const
{
    QFile file(dir_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestStringGrid::get(const QString &name) const
{
    QFile file(dir_->filePath(name));
    // A missing file reads as a marker text, so the comparison fails visibly instead of matching
    // an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestStringGrid::roundTrip_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("written"); // how the field appears in the file

    QTest::newRow("plain") << QByteArray("koer") << QByteArray("koer");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("delimiter") << QByteArray("a;b") << QByteArray("\"a;b\"");
    // Each inner quote is doubled and the whole field is quoted: say "hi" becomes "say ""hi""".
    QTest::newRow("quote") << QByteArray("say \"hi\"") << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("only a quote") << QByteArray("\"") << QByteArray("\"\"\"\"");
    QTest::newRow("CRLF") << QByteArray("one\r\ntwo") << QByteArray("\"one\r\ntwo\"");
    QTest::newRow("LF") << QByteArray("one\ntwo") << QByteArray("\"one\ntwo\"");
    // Blanks or tabs at either end force quotes; inner blanks and commas do not, as the next row
    // shows.
    QTest::newRow("leading blank") << QByteArray(" Hund") << QByteArray("\" Hund\"");
    QTest::newRow("trailing tab") << QByteArray("Hund\t") << QByteArray("\"Hund\t\"");
    QTest::newRow("blanks only") << QByteArray("  ") << QByteArray("\"  \"");
    QTest::newRow("inner blank, comma") << QByteArray("ice cream, cold") << QByteArray("ice cream, cold");
    // Bytes above 0x7F pass through unchanged in both directions.
    QTest::newRow("code page 1257") << QByteArray("\xF5un \xFC\xE4\xF6") << QByteArray("\xF5un \xFC\xE4\xF6");
}

// Every field reads back as written, wherever it stands in its row, through the grid's files.
void TestStringGrid::roundTrip()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, written);
    const std::string f = field.toStdString();
    // The field is placed first, last and in both places of a row, below a title row.
    const CsvRows rows = {{"Eesti", "Saksa"}, {f, "next"}, {"prev", f}, {f, f}};
    const QByteArray expected =
        "Eesti;Saksa\r\n" + written + ";next\r\nprev;" + written + "\r\n" + written + ";" + written + "\r\n";
    // The formatter's output must equal the expected bytes; then the grid has to read them and
    // write back the same bytes.
    QCOMPARE(QByteArray::fromStdString(FormatCsv(rows, ';')), expected);

    put(expected, "in.csv");
    TAdvStringGrid grid;
    grid.LoadFromCSV(path("in.csv"));
    // RowCount includes the title row: 1 title plus 3 data rows.
    QCOMPARE(grid.RowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 2; ++col)
            QCOMPARE(grid.Cells(col, row), rows[row][col]);
    }
    grid.SaveToCSV(path("out.csv"));
    QCOMPARE(get("out.csv"), expected);
}

void TestStringGrid::readsOtherWriters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("cells"); // row by row, "|" between fields

    // LF line ends and a missing final line end are both read.
    QTest::newRow("LF line ends, no last line end") << QByteArray("a;b\nc;d") << QStringList{"a|b", "c|d"};
    QTest::newRow("empty lines passed over")
        << QByteArray("a;b\r\n\r\n\r\nc;d\r\n\r\n") << QStringList{"a|b", "c|d"};
    // Quotes around a field are removed even where they are not needed, and "" reads as an empty
    // field.
    QTest::newRow("needless quotes") << QByteArray("\"a\";\"\"\r\n") << QStringList{"a|"};
    QTest::newRow("short and empty fields") << QByteArray("a\r\n;\r\n") << QStringList{"a|", "|"};
    QTest::newRow("blanks kept") << QByteArray(" a ; b\r\n") << QStringList{" a | b"};
    // A quote inside an unquoted field is kept as text and does not start a quoted field.
    QTest::newRow("quote inside an unquoted field")
        << QByteArray("ko\"er;b\"\r\nc;d\r\n") << QStringList{"ko\"er|b\"", "c|d"};
    // An empty file still gives one row of two empty cells.
    QTest::newRow("empty file: title row alone") << QByteArray() << QStringList{"|"};
}

void TestStringGrid::readsOtherWriters()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, cells);
    put(text, "in.csv");
    TAdvStringGrid grid;
    grid.LoadFromCSV(path("in.csv"));
    QCOMPARE(grid.RowCount(), cells.size());
    for (int row = 0; row < cells.size(); ++row) {
        const QStringList fields = cells[row].split('|');
        for (int col = 0; col < fields.size(); ++col)
            QCOMPARE(QString::fromStdString(grid.Cells(col, row)), fields[col]);
    }
}

void TestStringGrid::failedLoadLeavesGrid_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "none.csv";
    QTest::newRow("a folder") << "folder.csv";
    QTest::newRow("a FIFO") << "fifo.csv";
    QTest::newRow("quoted field never closed") << "open.csv";
    QTest::newRow("quoted field never closed, LF") << "openlf.csv";
}

void TestStringGrid::failedLoadLeavesGrid()
{
    QFETCH(QString, name);
    QVERIFY(QDir(dir_->path()).mkdir("folder.csv"));
    // POSIX mkfifo returns 0 on success; the load must fail on the FIFO rather than block waiting
    // for a writer.
    QCOMPARE(mkfifo(QFile::encodeName(dir_->filePath("fifo.csv")).constData(), 0600), 0);
    put("Eesti;Saksa\r\nkoer;Hund\r\n", "good.csv");
    // The quote before Hund is never closed, so the rest of the file would become one field; such
    // a file fails like a missing one.
    put("Eesti;Saksa\r\nkoer;\"Hund\r\nkass;Katze\r\nlehm;Kuh\r\n", "open.csv");
    put("Eesti;Saksa\nkoer;Hund\nkass;\"Katze\n", "openlf.csv");
    TAdvStringGrid grid;
    // The good file is loaded first, so the checks below show that a failed load keeps what the
    // grid held.
    grid.LoadFromCSV(path("good.csv"));
    try {
        grid.LoadFromCSV(path(name));
        QFAIL("the load went through");
    } catch (const Exception &e) {
        QCOMPARE(e.Message(), "Cannot open file " + path(name));
    }
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(grid.Cells(1, 1), std::string("Hund"));
}

void TestStringGrid::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("readOnly"); // chmod 0555 on these, relative to the folder

    QTest::newRow("read-only file") << "d.csv" << QStringList{"d.csv"};
    QTest::newRow("read-only file in a read-only folder") << "ro/d.csv" << QStringList{"ro/d.csv", "ro"};
    QTest::newRow("missing folder") << "nowhere/d.csv" << QStringList{};
}

void TestStringGrid::failedSaveKeepsOldFile()
{
    QFETCH(QString, file);
    QFETCH(QStringList, readOnly);
    // "ro" is made for every row, so the checks at the end can inspect it even when the save went
    // elsewhere.
    QVERIFY(QDir(dir_->path()).mkdir("ro"));
    const QByteArray before = "Eesti;Saksa\r\nkoer;Hund\r\n";
    put(before, "d.csv");
    put(before, "ro/d.csv");
    TAdvStringGrid grid;
    grid.LoadFromCSV(path("d.csv"));
    // An unsaved change: a save that wrongly touched d.csv would show "Katze".
    grid.SetCells(1, 1, "Katze");
    for (const QString &name : readOnly)
        QCOMPARE(::chmod(QFile::encodeName(dir_->filePath(name)).constData(), 0555), 0);
    try {
        grid.SaveToCSV(path(file));
        QFAIL("the write went through");
    } catch (const Exception &e) {
        // The save message spells "Create" with a capital, unlike the load message.
        QCOMPARE(e.Message(), "Cannot Create file " + path(file));
    }
    // Permissions are restored before the reads below and before QTemporaryDir removes the folder.
    for (const QString &name : readOnly)
        ::chmod(QFile::encodeName(dir_->filePath(name)).constData(), 0755);
    QCOMPARE(get("d.csv"), before);
    QCOMPARE(get("ro/d.csv"), before);
    // No temporary or backup file may be left beside d.csv.
    QCOMPARE(QDir(dir_->filePath("ro")).entryList(QDir::Files | QDir::Hidden), QStringList{"d.csv"});
}

// A folder that takes no new file still lets a writable file in it be rewritten, shorter or longer.
void TestStringGrid::readOnlyFolderRewritesFileInPlace()
{
    QVERIFY(QDir(dir_->path()).mkdir("ro"));
    put("Eesti;Saksa\r\nkoer;Hund\r\nkass;Katze\r\n", "ro/d.csv");
    const QByteArray folder = QFile::encodeName(dir_->filePath("ro"));
    struct stat before;
    QCOMPARE(::stat(path("ro/d.csv").c_str(), &before), 0);
    TAdvStringGrid grid;
    grid.LoadFromCSV(path("ro/d.csv"));
    // From here on no new file can be made in the folder, so the save must write into the existing
    // file.
    QCOMPARE(::chmod(folder.constData(), 0555), 0);
    // Removing a row makes the new content shorter, so the file must also be cut to the new
    // length.
    grid.RemoveRows(2, 1);
    grid.SaveToCSV(path("ro/d.csv"));
    QCOMPARE(get("ro/d.csv"), QByteArray("Eesti;Saksa\r\nkoer;Hund\r\n"));
    // A longer value makes the file grow.
    grid.SetCells(1, 1, "Hunde und Katzen");
    grid.SaveToCSV(path("ro/d.csv"));
    ::chmod(folder.constData(), 0755);
    QCOMPARE(get("ro/d.csv"), QByteArray("Eesti;Saksa\r\nkoer;Hunde und Katzen\r\n"));
    struct stat after;
    QCOMPARE(::stat(path("ro/d.csv").c_str(), &after), 0);
    // The same inode shows the file was rewritten, not replaced by another file.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(dir_->filePath("ro")).entryList(QDir::Files | QDir::Hidden), QStringList{"d.csv"});
}

// The further fields of a long line stay in that row alone and are written with the hidden columns.
void TestStringGrid::hiddenColumnsWrittenOnlyWhenTold()
{
    // Lines of 3, 1 and 5 fields.
    put("a;b;c\r\nd\r\ne;f;;g;\r\n", "in.csv");
    TAdvStringGrid grid;
    grid.LoadFromCSV(path("in.csv"));
    QCOMPARE(grid.ColCount(), 2); // the grid's own columns, not the widest line's
    grid.HideColumn(1);
    // With column 1 hidden, only column 0 is written, and the extra fields of the long lines go
    // with it.
    QCOMPARE(QByteArray::fromStdString(grid.CSVText()), QByteArray("a\r\nd\r\ne\r\n"));
    grid.SaveHiddenCells = true;
    // Each row then gets its own extra fields back; the one-field line "d" gains an empty second
    // cell, "d;".
    QCOMPARE(QByteArray::fromStdString(grid.CSVText()), QByteArray("a;b;c\r\nd;\r\ne;f;;g;\r\n"));
}

void TestStringGrid::rowsAndCurrentRow()
{
    put("T;U\r\n1;a\r\n2;b\r\n3;c\r\n", "in.csv");
    TAdvStringGrid grid;
    grid.LoadFromCSV(path("in.csv"));
    // After a load the current row is 1, the first row below the title.
    QCOMPARE(grid.Row(), 1);
    grid.SelectRows(3, 1);
    QCOMPARE(grid.Row(), 3);
    grid.RemoveRows(0, 1); // the title row stays
    QCOMPARE(grid.RowCount(), 4);
    grid.RemoveRows(3, 1); // the last row: the new last row becomes current
    QCOMPARE(grid.Row(), 2);
    // The new row is empty and is added last, as row 3.
    grid.AddRow();
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(grid.Cells(0, 3), std::string());
    grid.RemoveRows(1, 3);
    QCOMPARE(grid.RowCount(), 1);
    QCOMPARE(grid.Row(), 0);
    // With only the title row left, the text is that row alone.
    QCOMPARE(QByteArray::fromStdString(grid.CSVText()), QByteArray("T;U\r\n"));
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
