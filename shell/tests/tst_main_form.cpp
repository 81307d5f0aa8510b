/*
 * Tests the shell's main form against a fresh temporary program folder for each test, so the form
 * sees only the settings, labels and package files that test writes. A test writes its files first
 * and then builds and shows a TForm1 on Folder(), because the form reads everything from that
 * folder when it is built. The checks cover the defaults on an empty folder, choosing the
 * language, laying out the labels, malformed labels files, the child lock ending on close, the
 * game-closed event and finding packages by name.
 */
#include "Main.h"

#include "Application.h"
#include "ChildLock.h"
#include "Startup.h"
#include "TKvShapedButton.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using Main::TForm1;

// Each test starts the form on a program folder of its own, holding only the files it writes.
class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void startsWithDefaultsOnAnEmptyFolder();
    void languageComesFromTheSettings();
    void labelsAreLaidOut_data();
    void labelsAreLaidOut();
    void badLabelsFiles_data();
    void badLabelsFiles();
    void closeButtonEndsTheChildLock();
    void gameClosedMessageForgetsTheGame();
    void findsGamePackagesInAnyCase();

private:
    // The trailing slash matters: Main::AppDir is compared with this string, and file names are
    // appended to it directly, as in Folder() + "tuvilo_2.ini".
    std::string Folder() const { return QFile::encodeName(dir_->path()).toStdString() + '/'; }
    void Write(const QString &name, const QByteArray &bytes);
    std::unique_ptr<TForm1> Show();

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestMainForm::init()
{
    // Assigning a new directory destroys the previous QTemporaryDir, which removes its folder, so
    // no file from an earlier test is seen.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    SetChildLock(false); // whatever a test before left
}

void TestMainForm::Write(const QString &name, const QByteArray &bytes)
{
    // A failing QVERIFY here returns only from Write, not from the calling test, which then goes
    // on without the file.
    QFile file(dir_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::unique_ptr<TForm1> TestMainForm::Show()
{
    // The unique_ptr deletes the form at the end of the test without any close, the path whose
    // release of the child lock is checked at the end of the first test.
    auto form = std::make_unique<TForm1>(nullptr, Folder());
    form->show();
    return form;
}

void TestMainForm::startsWithDefaultsOnAnEmptyFolder()
{
    auto form = Show();
    QCOMPARE(Main::AppDir, Folder());
    QCOMPARE(Main::LanguageCode, std::string("EW"));
    QCOMPARE(Main::LabelsIni->FileName(), Folder() + "labels_EW.ini");
    QCOMPARE(Main::VoicesIni->FileName(), Folder() + "voices_EW.ini");
    QCOMPARE(Main::MainIni->FileName(), Folder() + "tuvilo_2.ini");
    // With no settings or labels files, every value falls back to its built-in default.
    QCOMPARE(ReadApplicationTitle(Folder()), std::string("Tuvila II"));

    QCOMPARE(form->Title->text(), QStringLiteral("TUVILA II  ver. 2.3"));
    QVERIFY(!form->Sub1->text().isEmpty());
    QVERIFY(!form->Sub2->text().isEmpty());
    QCOMPARE(form->Sub3->text(), QString());
    QCOMPARE(form->Sub4->text(), QString());
    QCOMPARE(form->BClose->Hint(), QStringLiteral("Programmi sulgemine"));

    QCOMPARE(Main::CurrentCharacterName, std::string("Peedy"));
    QVERIFY(std::all_of(std::begin(form->FirstClick), std::end(form->FirstClick), [](bool b) { return b; }));
    // Slots are counted from 1, so a count of 1 means no package was loaded.
    QCOMPARE(form->PackageCount, 1);
    QCOMPARE(form->SoundsDll, nullptr);
    QCOMPARE(form->Tag, IGameHost::ShellReadyTag);
    QVERIFY2(ChildLockOn(), "the shown shell does not hold the child lock");

    // Full screen, close button 28 pixels from the right edge and 78 from the top, its
    // picture in place once the window has painted.
    form->grab();
    QVERIFY(!form->BClose->Glyph().isNull());
    QCOMPARE(form->geometry(), form->screen()->geometry());
    // On an 800-pixel screen this gives x 711; 711 + 61 = 772, which leaves 28 pixels to the right
    // edge.
    QCOMPARE(form->BClose->geometry(), QRect(form->width() - 89, 78, 61, 49));

    // A form that goes without a close (a failed start-up, a test) takes the lock with it.
    form.reset();
    QVERIFY2(!ChildLockOn(), "the child lock outlives the shell's form");
}

void TestMainForm::languageComesFromTheSettings()
{
    Write("tuvilo_2.ini", "[Common]\r\nLanguage=UK\r\n");
    // Key 2 is the title label and key 19 is the application title, so the two checks below expect
    // different texts.
    Write("labels_UK.ini", "[Labels]\r\n2=TUVILA II\r\n19=Tuvila Two\r\n");
    auto form = Show();
    QCOMPARE(Main::LanguageCode, std::string("UK"));
    QCOMPARE(Main::LabelsIni->FileName(), Folder() + "labels_UK.ini");
    QCOMPARE(Main::VoicesIni->FileName(), Folder() + "voices_UK.ini");
    QCOMPARE(form->Title->text(), QStringLiteral("TUVILA II"));
    QCOMPARE(ReadApplicationTitle(Folder()), std::string("Tuvila Two"));
}

void TestMainForm::labelsAreLaidOut_data()
{
    QTest::addColumn<QByteArray>("title");
    QTest::newRow("short") << QByteArray("Tuvila");
    QTest::newRow("odd widths") << QByteArray("TUVILA II  ver. 2.3!");
    // A title 400 characters wide is still centred, so its label starts left of the screen.
    QTest::newRow("wider than the screen") << QByteArray(400, 'W');
}

void TestMainForm::labelsAreLaidOut()
{
    QFETCH(QByteArray, title);
    Write("labels_EW.ini", "[Labels]\r\n2=" + title + "\r\n3=Upper right\r\n4=Lower right line\r\n37=Up\r\n"
                           "38=Down left\r\n");
    auto form = Show();
    const int SW = ScreenWidth(), SH = ScreenHeight();
    const QLabel *T = form->Title, *S1 = form->Sub1, *S2 = form->Sub2, *S3 = form->Sub3, *S4 = form->Sub4;

    // Integer halves: with SW 800 and a label 201 wide, x is 400 - 100 = 300.
    QCOMPARE(T->pos(), QPoint(SW / 2 - T->width() / 2, 10));
    if (title.size() == 400)
        QVERIFY(T->x() < 0);
    // bottomRight is the last pixel inside the label, so 15 pixel columns and rows remain beyond
    // it.
    QCOMPARE(S2->geometry().bottomRight(), QPoint(SW - 16, SH - 16));
    QCOMPARE(S1->geometry().right(), SW - 16);
    // The upper label ends on the row just above the lower one: no gap and no overlap.
    QCOMPARE(S1->geometry().bottom() + 1, S2->y());
    QCOMPARE(S3->pos(), QPoint(16, S1->y()));
    QCOMPARE(S4->pos(), QPoint(16, S2->y()));
    QVERIFY(S1->width() < S2->width()); // sizes follow the texts
}

void TestMainForm::badLabelsFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("hint");

    QByteArray garbage(4096, '\0');
    // The fixed seed gives the same bytes on every run; removing '[' keeps any section header out,
    // so both defaults apply.
    QRandomGenerator random(7);
    for (char &c : garbage)
        c = char(random.bounded(256));
    garbage.replace('[', '(');
    QTest::newRow("binary garbage") << garbage << "TUVILA II  ver. 2.3" << "Programmi sulgemine";
    // A leading blank line, and a byte above 127 that has to be read through code page 1257.
    QTest::newRow("CRLF and code page 1257") << QByteArray("\r\n[Labels]\r\n2=P\xf5ld\r\n5=Sulge\r\n")
                                            << QStringLiteral("Põld") << "Sulge";
    // Blanks around the key and the value are trimmed, and an empty value gives an empty hint, not
    // the default.
    QTest::newRow("LF and blanks") << QByteArray("[Labels]\n 2 =  Title \n5=\n") << "Title" << "";
    QTest::newRow("very long line") << "[Labels]\r\n2=" + QByteArray(200000, 'x') + "\r\n5=Sulge\r\n"
                                    << QString(200000, 'x') << "Sulge";
    // The last line is read even without a line end, and the missing key 2 leaves the title at its
    // default.
    QTest::newRow("no line end") << QByteArray("[Labels]\r\n5=Sulge") << "TUVILA II  ver. 2.3" << "Sulge";
}

void TestMainForm::badLabelsFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, hint);
    Write("labels_EW.ini", content);
    auto form = Show();
    QCOMPARE(form->Title->text(), title);
    QCOMPARE(form->BClose->Hint(), hint);
}

void TestMainForm::closeButtonEndsTheChildLock()
{
    // The close frees the form through deferred deletion, so only a QPointer, which turns null on
    // deletion, may follow it.
    QPointer<TForm1> form = new TForm1(nullptr, Folder());
    form->show();
    QVERIFY2(ChildLockOn(), "the shown shell does not hold the child lock");
    QTest::mouseClick(form->BClose, Qt::LeftButton, {}, form->BClose->rect().center());
    QVERIFY(!ChildLockOn());
    QVERIFY(form.isNull() || !form->isVisible());
    // Running the pending deferred deletions now must have deleted the form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void TestMainForm::gameClosedMessageForgetsTheGame()
{
    auto form = Show();
    QWidget game(form.get(), Qt::Window);
    Main::GameForm = &game;
    // The posted event is delivered at once to this form alone; it must drop the game and leave
    // Tag at ShellReadyTag.
    QCoreApplication::postEvent(form.get(), new QEvent(GameClosedEventType()));
    QCoreApplication::sendPostedEvents(form.get());
    QCOMPARE(Main::GameForm.data(), nullptr);
    QCOMPARE(form->Tag, IGameHost::ShellReadyTag);
}

void TestMainForm::findsGamePackagesInAnyCase()
{
    // Only names ending in "_2.bpl" in any letter case match, hidden names included.
    for (const char *name : {"Banera_2.bpl", "ZOOPA_2.BPL", "Numbra_2.Bpl", ".hidden_2.bpl", "Spirella4.bpl",
                             "old_2.bpl.bak", "Other_3.bpl", "x2.bpl"})
        Write(name, "");
    // A folder and a named pipe with matching names must not be found.
    QVERIFY(QDir(dir_->path()).mkdir("Folder_2.bpl"));
    QCOMPARE(mkfifo(QFile::encodeName(dir_->filePath("Pipe_2.bpl")).constData(), 0644), 0);
    auto found = Main::FindGamePackages(Folder());
    // FindGamePackages' order is not checked; sorted by byte value, "." comes before the capitals.
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {".hidden_2.bpl", "Banera_2.bpl", "Numbra_2.Bpl", "ZOOPA_2.BPL"};
    QCOMPARE(found, expected);
}

QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"
