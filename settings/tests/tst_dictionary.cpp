/*
 * Drives the dictionary editor TFDict through its two grids, two edit boxes and four buttons, and
 * checks what it shows, what it writes to the CSV file and what it leaves alone. init makes a
 * fresh program folder, makes it current and routes the standard error box into errors_. cleanup
 * undoes this in reverse order, then lets the watchdog fail a case that left a modal window open.
 * A case writes a file with put, opens the editor with open, acts through clicks, keys or
 * ModalAnswer, closes, and compares the file's bytes with get.
 */
#include "Application.h"
#include "CodePage.h"
#include "Dictionary.h"
#include "ModalAnswer.h"
#include "ModalWatchdog.h"
#include "TAdvStringGrid.h"
#include "TEdit.h"
#include "TIniFile.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Lets CodePage be a column type in the QTest data tables, as cyrillicTitle_data uses it.
Q_DECLARE_METATYPE(CodePage)

// Every case works on a program folder of its own, "bin" in a temporary folder, which is also the
// current folder (FORM.INI).
class TestDictionary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensNamedFileAndLeavesItUnchanged();
    void layoutFollowsWidth();
    void cyrillicTitle_data();
    void cyrillicTitle();
    void editAndSave();
    void keyboardMovesBothGrids_data();
    void keyboardMovesBothGrids();
    void saveNeedsBothFields_data();
    void saveNeedsBothFields();
    void uusThenClose();
    void uusThenCancel_data();
    void uusThenCancel();
    void deleteAsks_data();
    void deleteAsks();
    void dictionaryWithoutPairs();
    void scrollingEitherGridScrollsBoth_data();
    void scrollingEitherGridScrollsBoth();
    void unreadDictionaryNeverReplaced_data();
    void unreadDictionaryNeverReplaced();
    void damagedDictionaries_data();
    void damagedDictionaries();
    void failedWriteKeepsFileAndEditor();
    void readOnlyPlaces_data();
    void readOnlyPlaces();
    void readOnlyUnchangedDictionaryStillCloses();
    void changedMeanwhile_data();
    void changedMeanwhile();
    void placementComesBack();

private:
    // Encoded with the local file-name encoding and ended by a slash; damagedDictionaries also
    // builds its expected error text from this string.
    std::string folder() const { return QFile::encodeName(dir_->filePath("bin")).toStdString() + '/'; }
    // A name relative to the program folder; "../x.csv" lies beside it.
    QString file(const QString &name) const { return dir_->filePath("bin/" + name); }
    static ino_t inode(const QString &path);
    void put(const QByteArray &bytes, const QString &name = "eesti-saksa.csv") const;
    QByteArray get(const QString &name = "eesti-saksa.csv") const;
    std::unique_ptr<TFDict> open(const std::string &name = "eesti-saksa");
    static QByteArray pairs(int count);
    static void clickRow(TAdvStringGrid *grid, int row);
    static void type(TEdit *edit, const QString &text);
    static void enter(TEdit *edit, const QString &text); // types a word, pastes a long one
    static QString shown(TAdvStringGrid *grid, int row);
    static QString buttonStates(const TFDict &dict); // "1100": Uus, Kustuta, Salvesta, Katkesta

    // Recreated in each init and destroyed in cleanup, so no case sees another's files.
    std::unique_ptr<QTemporaryDir> dir_;
    QString oldCurrent_;
    QStringList errors_; // texts of the standard error box
    ModalWatchdog watchdog_;
};

// A title row and three pairs with CRLF ends; several cases compare the file against it byte for
// byte, or with one word replaced.
const QByteArray Sample = "Eesti;Saksa\r\nkoer;Hund\r\nkass;Katze\r\nlehm;Kuh\r\n";

void TestDictionary::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir("bin"));
    oldCurrent_ = QDir::currentPath();
    // file("") is the program folder itself; making it current puts FORM.INI there.
    QDir::setCurrent(file(""));
    errors_.clear();
    // Installed per case, after errors_ is cleared, so each case collects only the error texts its
    // own editor produces.
    SetShowMessageHook([this](const std::string &text) { errors_ << FromAnsi(text); });
}

void TestDictionary::cleanup()
{
    // The hook captures this, so it is dropped before anything else.
    SetShowMessageHook(nullptr);
    // The old current folder comes back before dir_ is destroyed, so the temporary folder is not
    // removed while it is still the current one.
    QDir::setCurrent(oldCurrent_);
    dir_.reset();
    // Runs last within the cleanup slot, so a window the watchdog had to close fails the case that
    // left it open.
    watchdog_.Check();
}

void TestDictionary::put(const QByteArray &bytes, const QString &name) const
{
    QFile out(file(name));
    // On failure QVERIFY returns only from put; the calling case goes on and fails at its own
    // checks.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray TestDictionary::get(const QString &name) const
{
    QFile in(file(name));
    // A missing or unreadable file compares as the marker "<missing>", which the data tables use
    // as an expected value.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

std::unique_ptr<TFDict> TestDictionary::open(const std::string &name)
{
    // Each call builds an editor of its own on the same folder, so changedMeanwhile can hold two
    // at once.
    auto dict = std::make_unique<TFDict>(nullptr, folder());
    dict->FDictName = name;
    dict->show();
    dict->activateWindow();
    // Keyboard events and focus checks need the window active; a timeout only warns, leaving the
    // case's own checks to fail.
    if (!QTest::qWaitForWindowActive(dict.get()))
        qWarning("the editor did not become active");
    return dict;
}

// Comparing inodes before and after a close shows whether the file was rewritten in place or
// replaced by a new one; 0 stands for a failed stat.
ino_t TestDictionary::inode(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QByteArray TestDictionary::pairs(int count)
{
    // pairs(2) gives the title row, then "sona1;Wort1" and "sona2;Wort2", each with CRLF; the
    // grids then hold count + 1 rows.
    QByteArray text = "Eesti;Saksa\r\n";
    for (int i = 1; i <= count; ++i)
        text += "sona" + QByteArray::number(i) + ";Wort" + QByteArray::number(i) + "\r\n";
    return text;
}

void TestDictionary::clickRow(TAdvStringGrid *grid, int row)
{
    // Each grid hides one of its two columns, and the click goes to whichever one is shown.
    const int col = grid->IsHiddenColumn(0) ? 1 : 0;
    // Grid rows count the title as row 0 while the model holds no title row, so grid row 2 is
    // model row 1.
    const QModelIndex index = grid->model()->index(row - 1, col);
    // Scrolled into view first, or the row's rectangle could lie outside the viewport.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void TestDictionary::type(TEdit *edit, const QString &text)
{
    edit->setFocus();
    // Key by key as a keyboard types them, letters outside Latin-1 included.
    for (const QChar c : text) {
        // The key code stays unknown and the letter travels only in the event's text, which the
        // edit inserts.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

void TestDictionary::enter(TEdit *edit, const QString &text)
{
    // Up to 100 characters go key by key; longer text goes through the clipboard and Ctrl+V, such
    // as the 40,000-character word in damagedDictionaries.
    if (text.size() <= 100)
        return type(edit, text);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

QString TestDictionary::shown(TAdvStringGrid *grid, int row)
{
    const int col = grid->IsHiddenColumn(0) ? 1 : 0;
    // The model's display text shows the cell's bytes in the grid's code page, while Cells returns
    // the bytes themselves.
    return grid->model()->index(row - 1, col).data().toString();
}

QString TestDictionary::buttonStates(const TFDict &dict)
{
    QString states;
    for (const QPushButton *b : {dict.BUus, dict.BDelete, dict.BSave, dict.BCancel})
        states += b->isEnabled() ? '1' : '0';
    return states;
}

// A close without a change writes nothing: the file keeps its bytes, its line ends and its inode.
void TestDictionary::opensNamedFileAndLeavesItUnchanged()
{
    // LF ends instead of CRLF: a rewrite would change them, so equal bytes show that nothing was
    // written.
    const QByteArray lf = QByteArray(Sample).replace("\r\n", "\n");
    put(lf);
    const ino_t before = inode(file("eesti-saksa.csv"));

    auto dict = open("eesti-saksa");
    QVERIFY(errors_.isEmpty());
    QCOMPARE(dict->windowTitle(), QString("Sõnastik"));
    // The title row and three pairs.
    QCOMPARE(dict->Grid->RowCount(), 4);
    QCOMPARE(dict->Grid->model()->headerData(0, Qt::Horizontal).toString(), QString("Eesti"));
    QCOMPARE(dict->Grid2->model()->headerData(1, Qt::Horizontal).toString(), QString("Saksa"));
    // Both grids hold both words of each pair but show one column each, so a row number means the
    // same pair in both.
    QVERIFY(dict->Grid->IsHiddenColumn(1) && !dict->Grid->IsHiddenColumn(0));
    QVERIFY(dict->Grid2->IsHiddenColumn(0) && !dict->Grid2->IsHiddenColumn(1));
    QCOMPARE(shown(dict->Grid, 2), QString("kass"));
    QCOMPARE(shown(dict->Grid2, 2), QString("Katze"));
    QCOMPARE(dict->focusWidget(), dict->Grid);
    // With nothing changed, Salvesta and Katkesta start disabled.
    QCOMPARE(buttonStates(*dict), QString("1100"));
    // The edit boxes show the current pair from the start.
    QCOMPARE(dict->Edit1->text(), QString("koer"));
    QCOMPARE(dict->Edit2->text(), QString("Hund"));

    // close returns true only when the editor actually closed.
    QVERIFY(dict->close());
    QCOMPARE(get(), lf);
    QCOMPARE(inode(file("eesti-saksa.csv")), before);
}

// The grids share the window's outer width; the buttons keep their distance from the right edge.
void TestDictionary::layoutFollowsWidth()
{
    put(Sample);
    auto dict = open();
    QCOMPARE(dict->size(), QSize(520, 626));
    // The width the window frame adds to the client width.
    const int frame = dict->frameGeometry().width() - dict->width();
    // Half the outer width less 4, e.g. with a 10-pixel frame (520 + 10) / 2 - 4 = 261.
    const int left = (520 + frame) / 2 - 4;
    // Grids fill the height above the 79-pixel panel: 626 - 79 = 547.
    QCOMPARE(dict->Grid->geometry(), QRect(0, 0, left, 626 - 79));
    QCOMPARE(dict->Grid2->geometry(), QRect(left, 0, 520 - left, 626 - 79));
    QCOMPARE(dict->Edit1->geometry().left(), 2);
    // Each edit starts 2 pixels into its grid's column and ends 3 before the column's right edge,
    // hence column width - 5.
    QCOMPARE(dict->Edit1->width(), left - 5);
    QCOMPARE(dict->Edit2->geometry().left(), left + 2);
    QCOMPARE(dict->Edit2->width(), 520 - left - 5);
    QCOMPARE(dict->Panel1->geometry(), QRect(0, 626 - 79, 520, 79));
    QCOMPARE(dict->BCancel->geometry(), QRect(424, 40, 79, 25));

    // 180 pixels wider, so buttons kept at their distance from the right edge move by 180: 160 to
    // 340, 424 to 604.
    dict->resize(700, 500);
    QCOMPARE(dict->Grid->width(), (700 + frame) / 2 - 4);
    QCOMPARE(dict->Grid2->geometry(), QRect(dict->Grid->width(), 0, 700 - dict->Grid->width(), 500 - 79));
    QCOMPARE(dict->BUus->x(), 160 + 180);
    QCOMPARE(dict->BCancel->x(), 424 + 180);
}

void TestDictionary::cyrillicTitle_data()
{
    QTest::addColumn<QByteArray>("titles");
    QTest::addColumn<CodePage>("estonian"); // of Grid and Edit1
    QTest::addColumn<CodePage>("foreign");  // of Grid2 and Edit2

    // A title with upper-case CYR switches that column to page 1251; the first title sets the
    // Estonian side, the second the foreign side.
    QTest::newRow("second title") << QByteArray("Eesti;Vene (CYR)") << CodePage::Baltic1257
                                  << CodePage::Cyrillic1251;
    QTest::newRow("lower case changes nothing")
        << QByteArray("Eesti;vene cyr") << CodePage::Baltic1257 << CodePage::Baltic1257;
    QTest::newRow("first title") << QByteArray("CYRillic;Saksa") << CodePage::Cyrillic1251
                                 << CodePage::Baltic1257;
}

// The bytes of the cells stay as they are; only the letters shown for them change.
void TestDictionary::cyrillicTitle()
{
    QFETCH(QByteArray, titles);
    QFETCH(CodePage, estonian);
    QFETCH(CodePage, foreign);
    const QByteArray word = "\xF1\xEE\xE1\xE0\xEA\xE0"; // "собака" in code page 1251
    // The same bytes stand once in each column, so one row shows them in the foreign page and the
    // other in the Estonian page.
    const QByteArray text = titles + "\r\nkoer;" + word + "\r\n" + word + ";kass\r\n";
    put(text);
    auto dict = open();
    QCOMPARE(dict->Grid->GridCodePage(), estonian);
    QCOMPARE(dict->Edit1->EditCodePage(), estonian);
    QCOMPARE(dict->Grid2->GridCodePage(), foreign);
    QCOMPARE(dict->Edit2->EditCodePage(), foreign);
    QCOMPARE(shown(dict->Grid2, 1), AnsiToUnicode(word.toStdString(), foreign));
    QCOMPARE(shown(dict->Grid, 2), AnsiToUnicode(word.toStdString(), estonian));
    // Row 1 is current at the start, so Edit2 shows the word in the foreign page.
    QCOMPARE(dict->Edit2->text(), AnsiToUnicode(word.toStdString(), foreign));
    if (foreign == CodePage::Cyrillic1251) {
        QCOMPARE(shown(dict->Grid2, 1), QString("собака"));
        // What is typed is taken in the column's page.
        dict->Edit2->clear();
        type(dict->Edit2, "кот");
        // The typed letters are stored as their bytes in the column's page 1251.
        dict->BSave->click();
        QCOMPARE(dict->Grid2->Cells(1, 1), std::string("\xEA\xEE\xF2"));
    }
    QVERIFY(dict->close());
    // Without an edit the file must come back byte for byte, whatever page the columns showed it
    // in.
    if (foreign != CodePage::Cyrillic1251)
        QCOMPARE(get(), text);
    else
        QCOMPARE(get(), QByteArray(text).replace("koer;" + word, "koer;\xEA\xEE\xF2"));
}

void TestDictionary::editAndSave()
{
    put(Sample);
    auto dict = open();
    // A click in the right grid selects the same row in the left one and loads both words into the
    // edit boxes.
    clickRow(dict->Grid2, 2);
    QCOMPARE(dict->Grid->Row(), 2);
    QCOMPARE(dict->Edit1->text(), QString("kass"));
    QCOMPARE(dict->Edit2->text(), QString("Katze"));
    QCOMPARE(buttonStates(*dict), QString("1100"));

    dict->Edit2->selectAll();
    type(dict->Edit2, "Kätzchen");
    // Any change enables Salvesta and Katkesta.
    QCOMPARE(buttonStates(*dict), QString("1111"));
    QTest::keyClick(dict->Edit2, Qt::Key_Return); // the default button
    QCOMPARE(buttonStates(*dict), QString("1100"));
    // Cells keeps one byte per letter in page 1257; the grid shows the decoded word.
    QCOMPARE(dict->Grid2->Cells(1, 2), std::string("K\xE4tzchen"));
    QCOMPARE(shown(dict->Grid2, 2), QString("Kätzchen"));
    QCOMPARE(dict->Grid->Cells(0, 2), std::string("kass"));

    QVERIFY(dict->close());
    QCOMPARE(get(), QByteArray(Sample).replace("Katze", "K\xE4tzchen"));
}

void TestDictionary::keyboardMovesBothGrids_data()
{
    // Reuses the left/right table, so this case reads its column left.
    scrollingEitherGridScrollsBoth_data(); // the left grid, then the right one
}

// Rows chosen by the keyboard in either grid move the other grid along, so "Salvesta" writes the
// pair the user sees.
void TestDictionary::keyboardMovesBothGrids()
{
    QFETCH(bool, left);
    put(Sample);
    auto dict = open();
    TAdvStringGrid *moved = left ? dict->Grid : dict->Grid2;
    TAdvStringGrid *other = left ? dict->Grid2 : dict->Grid;
    moved->setFocus();
    QTest::keyClick(moved, Qt::Key_Down);
    QTest::keyClick(moved, Qt::Key_Down);
    // Two Downs from row 1 reach row 3, lehm/Kuh, in both grids.
    QCOMPARE(moved->Row(), 3);
    QCOMPARE(other->Row(), 3);
    QCOMPARE(dict->Edit1->text(), QString("lehm"));
    QCOMPARE(dict->Edit2->text(), QString("Kuh"));
    QTest::keyClick(moved, Qt::Key_Up);
    QCOMPARE(other->Row(), 2);
    QCOMPARE(dict->Edit2->text(), QString("Katze"));

    dict->Edit2->selectAll();
    type(dict->Edit2, "Kater");
    // Saves into row 2, the row chosen last, so Katze is replaced.
    dict->BSave->click();
    QVERIFY(dict->close());
    QCOMPARE(get(), QByteArray(Sample).replace("Katze", "Kater"));
}

void TestDictionary::saveNeedsBothFields_data()
{
    QTest::addColumn<bool>("clearEstonian");
    QTest::newRow("Estonian word empty") << true;
    QTest::newRow("foreign word empty") << false;
}

void TestDictionary::saveNeedsBothFields()
{
    QFETCH(bool, clearEstonian);
    put(Sample);
    auto dict = open();
    TEdit *emptied = clearEstonian ? dict->Edit1 : dict->Edit2;
    emptied->setFocus();
    emptied->selectAll();
    // Delete on the selected text empties the field, and the change alone enables Salvesta.
    QTest::keyClick(emptied, Qt::Key_Delete);
    QCOMPARE(buttonStates(*dict), QString("1111"));
    // Set up before the click, since the error box appears during it.
    ModalAnswer user("OK");
    dict->BSave->click();
    QVERIFY(user.answered);
    QCOMPARE(user.text, QString("Palun täitke mõlemad väljad"));
    QCOMPARE(user.icon, QMessageBox::Critical);
    // The refused save leaves both cells as they were and keeps the unsaved state.
    QCOMPARE(dict->Grid->Cells(0, 1), std::string("koer"));
    QCOMPARE(dict->Grid2->Cells(1, 1), std::string("Hund"));
    QCOMPARE(buttonStates(*dict), QString("1111"));
    QVERIFY(dict->close());
    // A close after the refused edit writes nothing.
    QCOMPARE(get(), Sample);
}

void TestDictionary::uusThenClose()
{
    put(Sample);
    auto dict = open();
    // Uus appends an empty row, makes it current in both grids and puts the cursor in Edit1.
    dict->BUus->click();
    QCOMPARE(buttonStates(*dict), QString("0011"));
    QCOMPARE(dict->Grid->RowCount(), 5);
    QCOMPARE(dict->Grid->Row(), 4);
    QCOMPARE(dict->Grid2->Row(), 4);
    QCOMPARE(dict->focusWidget(), dict->Edit1);
    QVERIFY(dict->Edit1->text().isEmpty() && dict->Edit2->text().isEmpty());
    // A few pairs all fit: the title row stays in place and nothing scrolls.
    QCOMPARE(dict->Grid->TopRow(), 1);
    QCOMPARE(dict->Grid2->TopRow(), 1);
    type(dict->Edit1, "x"); // typing keeps the adding state
    QCOMPARE(buttonStates(*dict), QString("0011"));
    QVERIFY(dict->close());
    // The row added by Uus is written on close as the empty pair ";".
    QCOMPARE(get(), Sample + ";\r\n");
}

void TestDictionary::uusThenCancel_data()
{
    QTest::addColumn<int>("chosenRow"); // 0: none chosen in between
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("new row current") << 0 << false;
    QTest::newRow("another row chosen") << 2 << false;
    QTest::newRow("by Escape") << 0 << true;
}

void TestDictionary::uusThenCancel()
{
    QFETCH(int, chosenRow);
    QFETCH(bool, byEscape);
    // 40 pairs are more than the grid shows, so adding a row has to scroll.
    put(pairs(40));
    auto dict = open();
    dict->BUus->click();
    // 41 rows plus the new one.
    QCOMPARE(dict->Grid->RowCount(), 42);
    // The new last row is the bottom row shown.
    QCOMPARE(dict->Grid->TopRow(), 42 - dict->Grid->VisibleRowCount());
    QCOMPARE(dict->Grid2->TopRow(), dict->Grid->TopRow());
    if (chosenRow) {
        // Scrolled back to the top so row 2 can be clicked; choosing another row keeps the adding
        // state.
        dict->Grid->SetTopRow(1);
        clickRow(dict->Grid, chosenRow);
        QCOMPARE(dict->Edit1->text(), QString("sona2"));
        QCOMPARE(buttonStates(*dict), QString("0011"));
    }
    if (byEscape)
        QTest::keyClick(dict.get(), Qt::Key_Escape);
    else
        dict->BCancel->click();
    // Cancelling drops the added row but keeps the editor open.
    QVERIFY(dict->isVisible());
    QCOMPARE(dict->Grid->RowCount(), 41);
    QCOMPARE(dict->Grid2->RowCount(), 41);
    // With no choice in between, the current row goes back to the last pair, 40; otherwise it
    // stays on the chosen row 2.
    const int current = chosenRow ? chosenRow : 40;
    QCOMPARE(dict->Grid->Row(), current);
    QCOMPARE(dict->Grid2->Row(), current);
    QCOMPARE(dict->Edit1->text(), QString("sona%1").arg(current));
    QCOMPARE(dict->Edit2->text(), QString("Wort%1").arg(current));
    QCOMPARE(buttonStates(*dict), QString("1100"));
    QTest::keyClick(dict.get(), Qt::Key_Escape); // nothing to cancel: Escape does nothing
    QVERIFY(dict->isVisible());
    QVERIFY(dict->close());
    // Nothing was saved, so the file keeps its bytes.
    QCOMPARE(get(), pairs(40));
}

void TestDictionary::deleteAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("No") << "Ei" << Sample;
    QTest::newRow("Yes") << "Jah" << QByteArray("Eesti;Saksa\r\nkoer;Hund\r\nlehm;Kuh\r\n");
    // An empty answer closes the box by its close box; the row must survive as with No.
    QTest::newRow("closed by its close box") << "" << Sample;
}

void TestDictionary::deleteAsks()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, expected);
    put(Sample);
    auto dict = open();
    // Row 2, kass/Katze, is the row asked about.
    clickRow(dict->Grid, 2);
    ModalAnswer user(answer);
    dict->BDelete->click();
    QVERIFY(user.answered);
    QCOMPARE(user.text, QString("Kas soovite rida kustutada"));
    QCOMPARE(user.buttons, (QStringList{"Jah", "Ei"}));
    const bool deleted = answer == "Jah";
    QCOMPARE(dict->Grid->RowCount(), deleted ? 3 : 4);
    QCOMPARE(dict->Grid2->RowCount(), dict->Grid->RowCount());
    QCOMPARE(dict->Grid->Cells(0, 2), std::string(deleted ? "lehm" : "kass"));
    QCOMPARE(dict->Grid2->Cells(1, 2), std::string(deleted ? "Kuh" : "Katze"));
    // The row number stays 2 either way; after a delete it holds the next pair, lehm/Kuh.
    QCOMPARE(dict->Grid->Row(), 2);
    QCOMPARE(dict->Grid2->Row(), 2);
    QCOMPARE(dict->Edit1->text(), QString(deleted ? "lehm" : "kass"));
    QCOMPARE(buttonStates(*dict), QString("1100"));
    QVERIFY(dict->close());
    QCOMPARE(get(), expected);
}

// The title row stays the title row: nothing deletes it and it is written back first.
void TestDictionary::dictionaryWithoutPairs()
{
    // A file with only the title row: one row and no current pair, Row() 0.
    put("Eesti;Saksa\r\n");
    auto dict = open();
    QCOMPARE(dict->Grid->RowCount(), 1);
    QCOMPARE(dict->Grid->Row(), 0);
    dict->BDelete->click(); // no pair to delete: no question either
    QCOMPARE(dict->Grid->RowCount(), 1);
    type(dict->Edit1, "koer"); // no pair to write into
    // Typing there enables nothing.
    QCOMPARE(buttonStates(*dict), QString("1100"));

    dict->BUus->click();
    type(dict->Edit1, "kass");
    type(dict->Edit2, "Katze");
    dict->BSave->click();
    // The saved pair becomes row 1 of two.
    QCOMPARE(dict->Grid->RowCount(), 2);
    ModalAnswer user("Jah");
    dict->BDelete->click();
    QVERIFY(user.answered);
    QCOMPARE(dict->Grid->RowCount(), 1);
    QCOMPARE(dict->Grid2->RowCount(), 1);
    QVERIFY(dict->Edit1->text().isEmpty() && dict->Edit2->text().isEmpty());
    QVERIFY(dict->close());
    // Deleting the only pair leaves the title row, written back alone.
    QCOMPARE(get(), QByteArray("Eesti;Saksa\r\n"));
}

void TestDictionary::scrollingEitherGridScrollsBoth_data()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("left grid") << true;
    QTest::newRow("right grid") << false;
}

void TestDictionary::scrollingEitherGridScrollsBoth()
{
    QFETCH(bool, left);
    // 60 pairs give 61 rows, far more than fit.
    put(pairs(60));
    auto dict = open();
    TAdvStringGrid *scrolled = left ? dict->Grid : dict->Grid2;
    TAdvStringGrid *other = left ? dict->Grid2 : dict->Grid;
    QCOMPARE(dict->Grid->VisibleRowCount(), dict->Grid2->VisibleRowCount());
    QTest::keyClick(scrolled, Qt::Key_PageDown); // the user pages down in that grid
    QVERIFY(scrolled->TopRow() > 1);
    QCOMPARE(other->TopRow(), scrolled->TopRow());
    // The scroll bar moved to its end with no row chosen: the other grid must follow the scroll
    // position alone.
    scrolled->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->maximum());
    QCOMPARE(other->TopRow(), scrolled->TopRow());
    // E.g. with 20 rows visible, TopRow is 41 and rows 41 to 60 are shown.
    QCOMPARE(scrolled->TopRow(), 61 - scrolled->VisibleRowCount());
}

void TestDictionary::unreadDictionaryNeverReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("addPair");
    QTest::addColumn<QByteArray>("afterwards"); // the file's bytes; "<missing>", "<folder>" or "<fifo>"
    QTest::newRow("missing, only looked at") << "missing" << false << QByteArray("<missing>");
    // A missing file becomes a new one, with an empty title row ";" before the pair.
    QTest::newRow("missing, a pair added") << "missing" << true << QByteArray(";\r\nkoer;Hund\r\n");
    QTest::newRow("a folder in its place") << "folder" << true << QByteArray("<folder>");
    QTest::newRow("a FIFO in its place") << "fifo" << true << QByteArray("<fifo>");
    // An unreadable file keeps its original bytes.
    QTest::newRow("no read permission") << "unreadable" << true << Sample;
}

void TestDictionary::unreadDictionaryNeverReplaced()
{
    QFETCH(QString, kind);
    QFETCH(bool, addPair);
    QFETCH(QByteArray, afterwards);
    const QString path = file("eesti-saksa.csv");
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "unreadable") {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        put(Sample);
        // Writable but not readable, so only a refusal to save keeps its bytes.
        QFile::setPermissions(path, QFile::WriteOwner);
    }
    auto dict = open();
    // Exactly one error, naming the full path, is reported on opening.
    QCOMPARE(errors_, QStringList{"Cannot open file " + path});
    // Nothing was read: the title row only.
    QCOMPARE(dict->Grid->RowCount(), 1);
    QCOMPARE(dict->Grid2->RowCount(), 1);
    QVERIFY(dict->Grid->IsHiddenColumn(1));
    // Only where there was nothing may pairs be typed in: they make a new file.
    QCOMPARE(dict->BUus->isEnabled(), kind == "missing");
    QCOMPARE(dict->Edit1->isReadOnly(), kind != "missing");
    QCOMPARE(dict->Edit2->isReadOnly(), kind != "missing");
    // The clicks are made even where Uus is disabled, to show that they change nothing.
    if (addPair) {
        dict->BUus->click();
        type(dict->Edit1, "koer");
        type(dict->Edit2, "Hund");
        dict->BSave->click();
    }
    QVERIFY(dict->close());
    // Restored so get can read the file and the temporary folder can be removed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QFileInfo info(path);
    // A folder or a FIFO has no bytes to compare, so its kind is checked against the marker
    // instead.
    if (info.isDir())
        QCOMPARE(QByteArray("<folder>"), afterwards);
    else if (info.exists() && !info.isFile())
        QCOMPARE(QByteArray("<fifo>"), afterwards);
    else
        QCOMPARE(get(), afterwards);
    // Closing adds no second error.
    QCOMPARE(errors_.size(), 1);
}

void TestDictionary::damagedDictionaries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("where");      // the file the name leads to, from the program folder
    QTest::addColumn<QByteArray>("content"); // empty: no file there
    QTest::addColumn<QString>("estonian");   // typed over the first pair; empty: left alone
    QTest::addColumn<QString>("foreign");
    QTest::addColumn<bool>("unreadable"); // "Cannot open file", nothing may be typed in
    QTest::addColumn<QByteArray>("afterwards");

    // Bytes that must pass through the editor unchanged.
    const QByteArray undefined1257 = "\x81\x83\x88\x8A\x8C\x90\x98\x9A\x9C\x9F\xA1\xA5";
    // Only the foreign word is edited, so the Estonian cell's bytes must be written back as read.
    QTest::newRow("bytes undefined in 1257 kept")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv"
        << "Eesti;Saksa\r\nkoer" + undefined1257 + ";Hund\r\n"
        << ""
        << "Hunde" << false << "Eesti;Saksa\r\nkoer" + undefined1257 + ";Hunde\r\n";
    QTest::newRow("byte undefined in 1251 kept")
        << QByteArray("eesti-vene") << "eesti-vene.csv" << QByteArray("Eesti;Vene CYR\r\nkoer;\x98\xEA\r\n")
        << "kass"
        << "" << false << QByteArray("Eesti;Vene CYR\r\nkass;\x98\xEA\r\n");
    // The quote before Hund is never closed; the file counts as unreadable and stays untouched.
    const QByteArray unclosed = "Eesti;Saksa\r\nkoer;\"Hund\r\nkass;Katze\r\nlehm;Kuh\r\n";
    QTest::newRow("quoted field never closed")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv" << unclosed << ""
        << "Hunde" << true << unclosed;
    // A quote inside a field, LF ends and a blank line are all read; the rewrite uses CRLF, drops
    // the blank line and quotes the field with its quote doubled.
    QTest::newRow("quote inside a field, LF, blank line still read")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv"
        << QByteArray("Eesti;Saksa\nko\"er;Hund\n\nkass;Katze\n") << ""
        << "Hunde" << false << QByteArray("Eesti;Saksa\r\n\"ko\"\"er\";Hunde\r\nkass;Katze\r\n");
    // 200,000 semicolons: a row with very many fields.
    const QByteArray wide(200000, ';');
    // Only the wide row keeps its extra fields; the other row is written with its two.
    QTest::newRow("a wide pair widens no other")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv"
        << "Eesti;Saksa\r\nkoer;Hund" + wide + "\r\nkass;Katze\r\n"
        << ""
        << "Hunde" << false << "Eesti;Saksa\r\nkoer;Hunde" + wide + "\r\nkass;Katze\r\n";
    // Longer than a line edit takes by default.
    const QByteArray longWord(40000, 'k');
    QTest::newRow("a 40,000-character word kept whole beside its edited partner")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv"
        << "Eesti;Saksa\r\n" + longWord + ";Hund\r\n"
        << ""
        << "Hunde" << false << "Eesti;Saksa\r\n" + longWord + ";Hunde\r\n";
    // Pasted over the first Estonian word; each character becomes one byte in the file.
    QTest::newRow("a 40,000-character word pasted whole")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv" << QByteArray("Eesti;Saksa\r\nkoer;Hund\r\n")
        << QString(40000, QChar(0xF5)) << "" << false
        << "Eesti;Saksa\r\n" + QByteArray(40000, '\xF5') + ";Hund\r\n";
    // The short row "kass" is written with an empty foreign word, not padded to the title's width.
    QTest::newRow("a wide title widens no pair")
        << QByteArray("eesti-saksa") << "eesti-saksa.csv"
        << "Eesti;Saksa" + wide + "\r\nkoer;Hund\r\nkass\r\n"
        << ""
        << "Hunde" << false << "Eesti;Saksa" + wide + "\r\nkoer;Hunde\r\nkass;\r\n";
    const QByteArray outside = "Eesti;Saksa\r\nkoer;Hund\r\n";
    QTest::newRow("name leaving the folder") << QByteArray("../x") << "../x.csv" << outside << "kass"
                                             << "Katze" << true << outside;
    QTest::newRow("name leaving the folder by backslashes")
        << QByteArray("..\\x") << "../x.csv" << outside << "kass"
        << "Katze" << true << outside;
    // No file there, and none may appear.
    QTest::newRow("name leaving the folder, no file there")
        << QByteArray("../new") << "../new.csv" << QByteArray() << "kass"
        << "Katze" << true << QByteArray("<missing>");
    QTest::newRow("name of a subfolder's file by a backslash")
        << QByteArray("sub\\x") << "sub/x.csv" << outside << "kass"
        << "Katze" << true << outside;
    QTest::newRow("name of a subfolder's file") << QByteArray("sub/x") << "sub/x.csv" << outside << "kass"
                                                << "Katze" << true << outside;
    // The empty name is refused too, although a file ".csv" lies there.
    QTest::newRow("empty name") << QByteArray("") << ".csv" << outside << "kass"
                                << "Katze" << true << outside;
}

// Whatever the file or the name holds, the editor changes no byte the user did not change and
// writes nowhere but the named file in the program folder.
void TestDictionary::damagedDictionaries()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, where);
    QFETCH(QByteArray, content);
    QFETCH(QString, estonian);
    QFETCH(QString, foreign);
    QFETCH(bool, unreadable);
    QFETCH(QByteArray, afterwards);
    // sub exists in every row, so subfolder names lead to a real folder.
    QVERIFY(QDir(file("")).mkdir("sub"));
    if (!content.isEmpty())
        put(content, where);

    auto dict = open(name.toStdString());
    // The error shows the path built from the raw name, backslashes included.
    const QStringList cannotOpen{"Cannot open file " + QString::fromStdString(folder()) + name + ".csv"};
    QCOMPARE(errors_, unreadable ? cannotOpen : QStringList());
    QCOMPARE(dict->Grid->ColCount(), 2);
    QCOMPARE(dict->BUus->isEnabled(), !unreadable);
    if (unreadable) {
        // Uus is disabled, so the click must add no row.
        dict->BUus->click();
        QCOMPARE(dict->Grid->RowCount(), 1);
    }
    // Types over the first pair's words where the row gives text; an empty text leaves that box
    // alone.
    for (auto [box, text] : {std::pair{dict->Edit1, estonian}, std::pair{dict->Edit2, foreign}}) {
        if (!text.isEmpty()) {
            box->setFocus();
            box->selectAll();
            enter(box, text);
        }
    }
    // Salvesta is clicked even on refused files, and nothing may come of it.
    dict->BSave->click();
    QVERIFY(dict->close());
    QCOMPARE(get(where), afterwards);
    QCOMPARE(errors_, unreadable ? cannotOpen : QStringList());
    // Files directly in the temporary folder, beside bin: only the "../x" rows put x.csv there
    // beforehand, and no case may create one.
    const QStringList beside = QDir(dir_->path()).entryList(QDir::Files);
    QCOMPARE(beside, where == "../x.csv" ? QStringList{"x.csv"} : QStringList());
}

// After the error the user chooses: Yes goes on editing, with every pair kept.
void TestDictionary::failedWriteKeepsFileAndEditor()
{
    put(Sample);
    auto dict = open();
    dict->BUus->click();
    type(dict->Edit1, "part");
    type(dict->Edit2, "Ente");
    // The new pair is in the grids but not yet in the file.
    dict->BSave->click();
    const QString path = file("eesti-saksa.csv");
    // Made read-only after the save, so only the write on close fails.
    QFile::setPermissions(path, QFile::ReadOwner);

    ModalAnswer user("Jah");
    // close returns false: the editor stays open.
    QVERIFY(!dict->close());
    QCOMPARE(errors_, QStringList{"Cannot Create file " + path});
    QVERIFY(user.answered);
    QCOMPARE(user.text,
             QString("Sõnastikku ei saanud salvestada. Kas jätkata muutmist? (Ei: sulge salvestamata)"));
    QCOMPARE(user.buttons, (QStringList{"Jah", "Ei"}));
    QVERIFY(dict->isVisible());
    QCOMPARE(get(), Sample);
    QCOMPARE(dict->Grid->RowCount(), 5);
    QVERIFY(TIniFile("FORM.INI").ValueExists("FDict", "Left")); // stored before the write

    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // The write permission is back, so this close writes the kept pair.
    QVERIFY(dict->close()); // closing again tries again
    QCOMPARE(get(), Sample + "part;Ente\r\n");
}

void TestDictionary::readOnlyPlaces_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("fileReadOnly");
    QTest::addColumn<QString>("answer"); // to the question after the error; empty: no error
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");

    // A folder without write permission still lets the writable file be rewritten in place.
    QTest::newRow("read-only folder: written in place") << true << false << "" << true << true;
    QTest::newRow("read-only file: stay") << false << true << "Jah" << false << false;
    QTest::newRow("read-only file: close without saving") << false << true << "Ei" << true << false;
    QTest::newRow("both read-only: close without saving") << true << true << "Ei" << true << false;
}

// Changes that can be written are written, in place where the folder takes no new file; where no
// write is possible the user chooses between staying and closing without saving.
void TestDictionary::readOnlyPlaces()
{
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, fileReadOnly);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    put(Sample);
    const QString path = file("eesti-saksa.csv");
    const ino_t before = inode(path);
    auto dict = open();
    dict->Edit2->setFocus();
    dict->Edit2->selectAll();
    type(dict->Edit2, "Hunde");
    dict->BSave->click();
    if (fileReadOnly)
        QFile::setPermissions(path, QFile::ReadOwner);
    if (folderReadOnly)
        QCOMPARE(::chmod(QFile::encodeName(file("")).constData(), 0555), 0);

    ModalAnswer user(answer); // an unexpected box is closed by its close box
    QCOMPARE(dict->close(), closes);
    ::chmod(QFile::encodeName(file("")).constData(), 0755);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(user.answered, !answer.isEmpty());
    QCOMPARE(errors_, answer.isEmpty() ? QStringList() : QStringList{"Cannot Create file " + path});
    QCOMPARE(dict->isVisible(), !closes);
    QCOMPARE(get(), saved ? QByteArray(Sample).replace("Hund", "Hunde") : Sample);
    // The same inode in every row: even a successful save rewrote the file in place.
    QCOMPARE(inode(path), before);
    // No other file, hidden or temporary, is left beside the dictionary.
    QCOMPARE(QDir(file("")).entryList({"*.csv*"}, QDir::Files | QDir::Hidden),
             QStringList{"eesti-saksa.csv"});
}

// Nothing changed, nothing to write: a read-only file, even one the editor would write otherwise,
// does not hold the editor open.
void TestDictionary::readOnlyUnchangedDictionaryStillCloses()
{
    const QByteArray lf = QByteArray(Sample).replace("\r\n", "\n");
    put(lf);
    const QString path = file("eesti-saksa.csv");
    // Read-only before the editor opens it.
    QFile::setPermissions(path, QFile::ReadOwner);
    auto dict = open();
    // Choosing a row, adding one and cancelling it leaves nothing to write.
    clickRow(dict->Grid, 2);
    dict->BUus->click();
    dict->BCancel->click();
    ModalAnswer unexpected(""); // closes a question that should not come
    QVERIFY(dict->close());
    QVERIFY(!unexpected.answered);
    QVERIFY(errors_.isEmpty());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(get(), lf);
}

void TestDictionary::changedMeanwhile_data()
{
    QTest::addColumn<bool>("changed");   // by the second editor
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QByteArray>("added"); // the pair the file holds afterwards

    // The second editor is unchanged, so its close writes nothing and the first editor's pair
    // stays.
    QTest::newRow("unchanged: writes nothing") << false << "" << true << QByteArray("part;Ente\r\n");
    // Overwriting replaces the first editor's pair with the second's.
    QTest::newRow("changed, Yes: overwrites") << true << "Jah" << true << QByteArray("hiir;Maus\r\n");
    QTest::newRow("changed, No: closes without saving")
        << true << "Ei" << true << QByteArray("part;Ente\r\n");
    QTest::newRow("changed, Cancel: stays") << true << "Katkesta" << false << QByteArray("part;Ente\r\n");
}

// Two editors on one dictionary: the first adds a pair and closes, then the second closes.
void TestDictionary::changedMeanwhile()
{
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(QByteArray, added);
    put(Sample);
    auto first = open();
    // Both editors read the file before either writes.
    auto second = open();
    const auto addPair = [](TFDict &dict, const QString &estonian, const QString &foreign) {
        dict.BUus->click();
        type(dict.Edit1, estonian);
        type(dict.Edit2, foreign);
        dict.BSave->click();
    };
    addPair(*first, "part", "Ente");
    if (changed)
        addPair(*second, "hiir", "Maus");
    // This close writes the first pair and changes the file under the second editor.
    QVERIFY(first->close());

    ModalAnswer user(answer); // an unexpected box is closed by its close box
    QCOMPARE(second->close(), closes);
    QCOMPARE(user.answered, !answer.isEmpty());
    if (user.answered) {
        QCOMPARE(user.text, QString("Sõnastikku on pärast avamist muudetud. Kirjutada üle? "
                                    "(Ei: sulge salvestamata, Katkesta: jätka)"));
        QCOMPARE(user.buttons, (QStringList{"Jah", "Ei", "Katkesta"}));
    }
    // The file holds exactly one added pair, from whichever editor wrote last.
    QCOMPARE(get(), Sample + added);
    QVERIFY(errors_.isEmpty());
}

void TestDictionary::placementComesBack()
{
    put(Sample);
    {
        auto dict = open();
        // Left 40 plus width 600 gives the stored Right of 640.
        dict->setGeometry(40, 30, 600, 500);
        QVERIFY(dict->close());
    }
    // FORM.INI in the current folder, which init made the program folder.
    const TIniFile ini("FORM.INI");
    QCOMPARE(ini.ReadInteger("FDict", "Right", -1), 640);
    auto dict = open();
    QCOMPARE(dict->geometry(), QRect(40, 30, 600, 500));
    // The grids are laid out for the restored width, not for the default 520.
    QCOMPARE(dict->Grid->width(), dict->frameGeometry().width() / 2 - 4); // laid out for it
}

// Creates the application the widgets need and runs the private slots as cases, each between init
// and cleanup.
QTEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
