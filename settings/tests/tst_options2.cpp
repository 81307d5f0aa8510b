// The settings dialog: its tree, the checks of edited values, the language flags and leaving.
#include "CodePage.h"
#include "Dictionary.h"
#include "Paths.h"
#include "SettingsFixture.h"
#include "TAdvStringGrid.h"
#include "TEdit.h"
#include "TGIFImage.h"
#include "TIniFile.h"
#include "TIvTextDictionary.h"
#include "TParamTreeview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// The names in a folder as their bytes lie on disk.
std::set<std::string> entries(const std::string &folder)
{
    // std::set keeps the names sorted, so two listings compare equal when the folders hold the
    // same names. native() keeps each name as the bytes POSIX gives.
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().native());
    return names;
}

// Every parameter's value, in a fixed order.
QStringList values(const SettingsFixture &f)
{
    QStringList shown;
    // These are the fourteen hrefs in the order the tree shows them in firstStart, so two lists
    // compare parameter for parameter.
    for (const char *href :
         {"G1", "G2", "G3", "G4", "M1", "M6", "M66", "M2", "M3", "M4", "M5", "L1", "L2", "L3"})
        shown << f.param(href);
    return shown;
}

// What a running application tells its windows when a translator comes or goes; a test runs no
// application loop, so it is told here.
void languageChanged(QWidget *window)
{
    // sendEvent delivers the change at once, so the retranslated texts can be read on the next
    // line.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window, &change);
}

} // namespace

class TestOptions2 : public QObject
{
    Q_OBJECT

private slots:
    // First start: the Estonian flag framed, every node of the tree in its order with its anchors.
    void firstStart()
    {
        // A fixture without ini text: every parameter starts from its default.
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        QCOMPARE(form.size(), QSize(408, 492));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tuvila II häälestamine"));
        // "EW" is the code of the Estonian flag. Bevel1 at x 6 frames that flag, and dictionary
        // language 0 goes with it.
        QCOMPARE(form.LanguageCode(), std::string("EW"));
        QCOMPARE(form.Bevel1->x(), 6);
        QCOMPARE(form.Dict->Language(), 0);
        // Three flags are shown and two images stay hidden; the first flag animates in a loop.
        QVERIFY(form.Image1->isVisible() && form.Image3->isVisible() && form.Image2->isVisible());
        QVERIFY(!form.Image4->isVisible() && !form.Image5->isVisible());
        QVERIFY(form.Image1->Animate() && form.Image1->Loop());
        QCOMPARE(QSize(form.Image2->PictureWidth(), form.Image2->PictureHeight()), QSize(40, 27));

        // Nodes are collected in QTreeWidgetItemIterator order, which visits each child right
        // after its parent.
        form.BuildSettingsTree();
        QStringList nodes;
        for (QTreeWidgetItemIterator it(form.Tree); *it; ++it)
            nodes << form.Tree->NodeText(*it);
        // A toggle node lists both of its values in props, "Jah|Ei", and shows the current one as
        // its link text.
        const QString toggle = R"( <A href="%1" Class="TOGGLE" props="Jah|Ei">Jah</A>)";
        QCOMPARE(nodes,
                 QStringList({
                     "<B>Mõistatamisharjutus</B>",
                     R"(Tähtede hääldamine: <A href="G1" Class="MENU">xx</A>)",
                     R"(Ühe tähe mõtlemisaeg: <A href="G2" Class="SPIN">10</A> sekundit)",
                     R"(Sõnade keerukus: <A href="G3" Class="MENU">Lihtsad (kuni 4 tähte)</A> )",
                     R"(Font:<FONT SIZE="10" face="Arial"><A href="G4">Arial</A></FONT>)",
                     "<B>Matemaatikaülesanded</B>",
                     R"(Liitmis-lahutamistehete keerukus: <A href="M1" Class="MENU">Lihtsad (1...10)</A>)",
                     R"(Suurim kordaja/jagaja: <A href="M6" Class="SPIN">9</A>)",
                     R"(Väikseim kordaja/jagaja: <A href="M66" Class="SPIN">1</A>)",
                     "Kasutatavad tehted",
                     "Liitmine:" + toggle.arg("M2"),
                     "Lahutamine:" + toggle.arg("M3"),
                     "Korrutamine:" + toggle.arg("M4"),
                     "Jagamine:" + toggle.arg("M5"),
                     "<B>Keeleharjutused</B>",
                     R"(Keel: <A href="L1" Class="MENU">xx</A>)",
                     R"(Sõnade keerukus: <A href="L2" Class="MENU">Lihtsad (kuni 4 tähte)</A> )",
                     R"(Sõnade valik: <A href="L3" Class="MENU">xx</A>)",
                 }));
        // The font node is the fourth child of the first group. The four operation toggles hang
        // under "Kasutatavad tehted", the fourth child of the second group.
        QCOMPARE(form.FontNode(), form.Tree->topLevelItem(0)->child(3));
        QCOMPARE(form.Tree->topLevelItem(1)->child(3)->childCount(), 4);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");

        // G2 accepts 3 to 99, and M66 accepts 1 to 9. M6 must stay above M66, with equal values
        // allowed, as the rows show.
        const QString range399 = "Väärtus peab jääma vahemikku 3...99";
        const QString range19 = "Väärtus peab jääma vahemikku 1...9";
        const QString order = "Suurim arv peab olema suurem kui väikseim arv";
        const QString m6is9 = "[MathCal]\r\nMaxMultiNumber=9\r\n";
        const QString m6is5 = "[MathCal]\r\nMaxMultiNumber=5\r\n";
        const QString m66is4 = "[MathCal]\r\nMinMultiNumber=4\r\n";
        // A refused value brings its message and restores the old value: G2 typed as 2 is out of
        // range and goes back to its default 9.
        QTest::newRow("G2 2") << ""
                              << "G2"
                              << "2" << range399 << "9";
        QTest::newRow("G2 3") << ""
                              << "G2"
                              << "3"
                              << ""
                              << "3";
        QTest::newRow("G2 99") << ""
                               << "G2"
                               << "99"
                               << ""
                               << "99";
        QTest::newRow("G2 100") << ""
                                << "G2"
                                << "100" << range399 << "9";
        // With M6 at 9, M66 values 0 and 10 fail the 1 to 9 range, and the default 1 comes back.
        QTest::newRow("M66 0") << m6is9 << "M66"
                               << "0" << range19 << "1";
        QTest::newRow("M66 10") << m6is9 << "M66"
                                << "10" << range19 << "1";
        QTest::newRow("M66 5 under 9") << m6is9 << "M66"
                                       << "5"
                                       << ""
                                       << "5";
        // M66 9 lies inside 1 to 9 but is above M6 5, so the order check refuses it and M66 goes
        // back to 1.
        QTest::newRow("M66 9 over 5") << m6is5 << "M66"
                                      << "9" << order << "1";
        // M6 equal to M66 (4 and 4) passes the order check, so equal counts as allowed.
        QTest::newRow("M6 equal") << m66is4 << "M6"
                                  << "4"
                                  << ""
                                  << "4";
        // M6 3 is below M66 4 and is refused with the order message; the row expects 10 back.
        QTest::newRow("M6 below") << m66is4 << "M6"
                                  << "3" << order << "10";
        // 150 passes, so M6 has no upper bound in this check, only the order against M66.
        QTest::newRow("M6 150") << m66is4 << "M6"
                                << "150"
                                << ""
                                << "150";
        // With default settings M66 is 1, so M6 0 breaks the order, not a range.
        QTest::newRow("M6 0") << ""
                              << "M6"
                              << "0" << order << "10";
        // A text that is no integer is quoted in a conversion message and stays in place. An
        // emptied field shows as '?' in both the message and the parameter.
        QTest::newRow("G2 emptied") << ""
                                    << "G2"
                                    << ""
                                    << "'?' is not a valid integer value"
                                    << "?";
        QTest::newRow("M6 lone sign") << ""
                                      << "M6"
                                      << "-"
                                      << "'-' is not a valid integer value"
                                      << "-";
        QTest::newRow("M66 fraction") << ""
                                      << "M66"
                                      << "2,5"
                                      << "'2,5' is not a valid integer value"
                                      << "2,5";
    }

    // A refused value: its message and the old value back; a text that is no number: the
    // conversion error, and the text stays.
    void checks()
    {
        QFETCH(QString, ini);
        QFETCH(QString, href);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, result);
        SettingsFixture f(ini);
        f.Open();
        // Enters typed as the new value of href; each message the dialog shows is collected in
        // f.messages.
        f.commit(href.toLatin1().constData(), typed);
        // An empty message column means no message at all, not an empty one.
        QCOMPARE(f.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(f.param(href.toLatin1().constData()), result);
    }

    // A loaded pair that breaks the order is left alone while nobody changes it.
    void equalValueRunsNoCheck()
    {
        // The loaded Max 3 lies below Min 5, yet committing each of them unchanged shows nothing:
        // the check runs only when a value differs.
        SettingsFixture f("[MathCal]\r\nMaxMultiNumber=3\r\nMinMultiNumber=5\r\n");
        f.Open();
        f.commit("M66", "5");
        f.commit("M6", "3");
        QVERIFY(f.messages.isEmpty());
    }

    void toggleCycle()
    {
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        // Each click steps to the toggle's other value: Jah, then Ei, then Jah.
        form.Tree->ClickParameter("M2");
        QCOMPARE(f.param("M2"), QStringLiteral("Ei"));
        form.Tree->ClickParameter("M2");
        QCOMPARE(f.param("M2"), QStringLiteral("Jah"));
        // "Yes" is neither Jah nor Ei; one click on it gives Jah.
        form.Tree->SetParameter("M3", "Yes");
        form.Tree->ClickParameter("M3");
        QCOMPARE(f.param("M3"), QStringLiteral("Jah"));
    }

    void menuValues()
    {
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        // Starts non-empty, so the check also shows that the popup replaces the list instead of
        // appending to it.
        QStringList values{"old"};
        bool doPopup = false;
        // The node is null; the handler finds the parameter by its href.
        form.TreeParamPopup(form.Tree, nullptr, "L2", values, doPopup);
        QVERIFY(doPopup);
        QCOMPARE(values,
                 QStringList({"Lihtsad (kuni 4 tähte)", "Keskmised (kuni 7 tähte)", "Rasked (kõik sõnad)"}));
        form.TreeParamPopup(form.Tree, nullptr, "L1", values, doPopup);
        // doPopup is still true from the call before; L1 offers the language pairs.
        QCOMPARE(values, QStringList({"eesti-saksa", "eesti-inglise"}));
    }

    // The values go through "temp.ini" and come back in each language; the captions follow.
    void flagSwitch()
    {
        SettingsFixture f({}, true);
        Options2::TMainForm &form = f.Open();
        // Changes one spin, two menus and one toggle, so every kind of value must survive the
        // switches.
        f.commit("G2", "15");
        form.Tree->SetParameter("M1", "Rasked (20...99)");
        form.Tree->SetParameter("L3", "Kõik sõnad (järjest)");
        form.Tree->ClickParameter("M3");

        // Image3 switches to English ("UK"): the frame moves to x 50 and the dictionary language
        // to 1. Menu texts and toggles translate, while the spin value 15 stays as it is.
        form.Image1Click(form.Image3);
        QCOMPARE(form.LanguageCode(), std::string("UK"));
        QCOMPARE(form.Bevel1->x(), 50);
        QCOMPARE(form.Dict->Language(), 1);
        QCOMPARE(form.BCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Tuvila II settings"));
        QCOMPARE(f.param("M1"), QStringLiteral("Hard (20...99)"));
        QCOMPARE(f.param("M3"), QStringLiteral("No"));
        QCOMPARE(f.param("M2"), QStringLiteral("Yes"));
        QCOMPARE(f.param("G2"), QStringLiteral("15"));
        QCOMPARE(f.param("L3"), QStringLiteral("All words (in order)"));
        // temp.ini carries the values across the switch and records the language being left.
        QVERIFY(f.lines("temp.ini").contains("SetupLanguage=EW"));
        QVERIFY(form.Tree->NodeText(form.Tree->topLevelItem(0)).contains("Guessing exercise"));

        // Image2 is the Finnish flag; captions and menu entries follow it.
        form.Image1Click(form.Image2);
        QCOMPARE(form.BCancel->text(), QStringLiteral("Peruuta"));
        QCOMPARE(f.param("M1"), QStringLiteral("Vaikeat (20...99)"));
        QCOMPARE(f.param("M3"), QStringLiteral("Ei"));
        form.Tree->ClickParameter("M3");
        // The toggle cycles in Finnish as well: Ei becomes Kyllä.
        QCOMPARE(f.param("M3"), QStringLiteral("Kyllä"));

        // Back to Estonian every value returns. M3 reads Jah because it was toggled while Finnish
        // was shown.
        form.Image1Click(form.Image1);
        QCOMPARE(form.Bevel1->x(), 6);
        QCOMPARE(form.BCancel->text(), QStringLiteral("Katkesta"));
        QCOMPARE(f.param("M1"), QStringLiteral("Rasked (20...99)"));
        QCOMPARE(f.param("M3"), QStringLiteral("Jah"));
        QCOMPARE(f.param("G2"), QStringLiteral("15"));
        QCOMPARE(f.param("L3"), QStringLiteral("Kõik sõnad (järjest)"));
        // Now temp.ini names SF, the language just left.
        QVERIFY(f.lines("temp.ini").contains("SetupLanguage=SF"));

        // Cancel after the switches writes no tuvilo_2.ini and shows no message.
        form.BCancel->click();
        QVERIFY(!form.isVisible());
        QVERIFY(!QFile::exists(f.path("tuvilo_2.ini")));
        QVERIFY(f.messages.isEmpty());
    }

    // After a switch there and back every parameter shows what it showed before, and "OK" writes
    // what it writes without a switch, whatever "temp.ini" held before or is given meanwhile by
    // another settings program: values that match no list entry included.
    void flagSwitchKeepsEveryValue_data()
    {
        QTest::addColumn<bool>("concurrent");
        QTest::newRow("stale temp.ini") << false;
        QTest::newRow("another program writes temp.ini") << true;
    }

    void flagSwitchKeepsEveryValue()
    {
        QFETCH(bool, concurrent);
        // The face and the pair hold a byte that code page 1257 leaves undefined.
        const QString face = "Serif" + QString(QChar(0xDC81)), pair = "omad" + QString(QChar(0xDCA1));
        // Loaded values in every group, including the two that hold an undefined byte.
        const QString ini =
            QString("[MathCal]\r\nMaxNumber=15\r\nMinNumber=5\r\n[Words]\r\nLength=20\r\nHint=12\r\n"
                    "Font=%1\r\n[Translations]\r\nLength=20\r\nAll=0\r\nAllOrd=0\r\nLast=0\r\n"
                    "Language=%2\r\n")
                .arg(face, pair);
        // Differs from ini in every group, so reading it instead of the dialog's own data would
        // show up in the comparisons.
        const QByteArray foreign =
            "[MathCal]\r\nMaxNumber=5\r\nTehted=1\r\n[Words]\r\nLength=99\r\nHint=50\r\n"
            "[Translations]\r\nLength=7\r\nAll=1\r\nLanguage=muud\r\n";
        QStringList unswitched;
        {
            // Reference run: OK without any switch. Its written lines are what the switched run
            // must reproduce.
            SettingsFixture reference(ini, true);
            reference.Open().BOK->click();
            unswitched = reference.lines();
        }
        QVERIFY(unswitched.contains("Font=" + face) && unswitched.contains("Language=" + pair));

        SettingsFixture f(ini, true);
        const QString scratch = f.path("temp.ini");
        const auto writeForeign = [&] {
            QFile file(scratch);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(foreign);
        };
        if (concurrent) {
            // The hook fires when a write of temp.ini has finished, and overwrites the file at
            // once. The dialog then reads back what another program wrote.
            TIniFile::SetWriteHook([&](const std::string &name, bool done) {
                if (done && QString::fromStdString(name) == scratch)
                    writeForeign();
            });
        } else {
            // A stale temp.ini is in place before the dialog even opens.
            writeForeign();
        }
        Options2::TMainForm &form = f.Open();
        // Every value before the switch, to compare after switching back.
        const QStringList before = values(f);
        form.Image1Click(form.Image3);
        // The English view: G3 and M4 translate, while M1 and L3 keep their texts.
        QCOMPARE(f.param("M1"), QStringLiteral("Lihtsad (1...10)"));
        QCOMPARE(f.param("G3"), QStringLiteral("Easy (up to 4 letters)"));
        QCOMPARE(f.param("L3"), QStringLiteral("xx"));
        QCOMPARE(f.param("M4"), QStringLiteral("Yes"));
        form.Image1Click(form.Image1);
        // Unset before OK, so the dialog's final write is not replaced by the hook.
        TIniFile::SetWriteHook(nullptr);
        QCOMPARE(values(f), before);
        form.BOK->click();
        // The file written after a switch there and back equals the one written with no switch,
        // line for line.
        QCOMPARE(f.lines(), unswitched);
    }

    // A flag acts as a button: only on a release over the flag that took the press.
    void flagNeedsWholeClick_data()
    {
        QTest::addColumn<QString>("pressOn");
        QTest::addColumn<QPoint>("releaseAt"); // relative to the pressed flag
        QTest::addColumn<bool>("switches");
        // (20,13) lies on the flag, (20,100) below it over the tree, and (-24,13) left of it over
        // the neighbouring flag.
        QTest::newRow("press and release on the flag") << "Image3" << QPoint(20, 13) << true;
        QTest::newRow("released over the tree") << "Image3" << QPoint(20, 100) << false;
        QTest::newRow("released over the next flag") << "Image3" << QPoint(-24, 13) << false;
    }

    void flagNeedsWholeClick()
    {
        QFETCH(QString, pressOn);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, switches);
        SettingsFixture f({}, true);
        Options2::TMainForm &form = f.Open();
        auto *flag = form.findChild<QWidget *>(pressOn);
        QTest::mousePress(flag, Qt::LeftButton, {}, QPoint(20, 13));
        QTest::mouseRelease(flag, Qt::LeftButton, {}, releaseAt); // the pressed widget gets the release
        // Only the release on the pressed flag switches to "UK"; every other release keeps "EW".
        QCOMPARE(form.LanguageCode(), std::string(switches ? "UK" : "EW"));
    }

    // Once the dialog has closed, a press still on its way finds nothing to act on: nothing is
    // written, nothing opens, nothing changes.
    void pressAfterClose_data()
    {
        QTest::addColumn<bool>("byOk"); // the first press: "OK", or Escape
        QTest::addColumn<QString>("second");
        QTest::newRow("OK twice") << true << "OK";
        QTest::newRow("Escape then Enter") << false << "Enter";
        QTest::newRow("Escape then Sõnastik") << false << "Sõnastik";
        QTest::newRow("OK then a flag") << true << "flag";
        QTest::newRow("Escape then a value") << false << "value";
    }

    void pressAfterClose()
    {
        QFETCH(bool, byOk);
        QFETCH(QString, second);
        SettingsFixture f("[Words]\r\nSound=2\r\n[Translations]\r\nLanguage=omad\r\n", true);
        const QString cwd = QDir::currentPath();
        // The program folder becomes the working folder, so relative names like omad.csv and
        // temp.ini would appear in it and can be checked.
        QDir::setCurrent(f.path(""));
        Options2::TMainForm &form = f.Open();
        // Toggles M2 to Ei before the dialog closes; an OK close saves it.
        form.Tree->ClickParameter("M2");
        if (byOk)
            QTest::mouseClick(form.BOK, Qt::LeftButton);
        else
            QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        // The file as left by the first close; nothing after this point may change it.
        const QStringList saved = f.lines();

        QStringList opened;
        // Every 5 ms any modal widget is recorded by name and closed. A dialog opened after the
        // close therefore neither blocks the test nor goes unseen.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened << modal->objectName();
                modal->close();
            }
        });
        poll.start(5);
        if (second == "OK")
            QTest::mouseClick(form.BOK, Qt::LeftButton);
        else if (second == "Enter")
            QTest::keyClick(form.BOK, Qt::Key_Return);
        else if (second == "Sõnastik")
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        else if (second == "flag")
            QTest::mouseClick(form.Image3, Qt::LeftButton);
        else
            QTest::mouseClick(form.Tree->viewport(), Qt::LeftButton, {},
                              form.Tree->ParameterRect("M2").center());
        // Every handler, also called directly.
        form.BOKClick(form.BOK);
        // Calls the handlers directly, bypassing whatever the hidden widgets would still let
        // through.
        form.BCancelClick(form.BCancel);
        form.Button1Click(form.Button1);
        form.Image1Click(form.Image3);
        QStringList entries;
        bool doPopup = true;
        // Starts true so the check can see the handler turn it off.
        form.TreeParamPopup(form.Tree, nullptr, "L1", entries, doPopup);
        QString face = f.param("G4");
        form.TreeParamClick(form.Tree, form.FontNode(), "G4", face);
        // G2 changing from 9 to 2 is a value the range check refuses, so a message would appear if
        // the handler still acted.
        form.TreeParamChanged(form.Tree, nullptr, "G2", "9", "2");
        // Lets the poll timer run and any queued event arrive before the checks.
        QTest::qWait(20);
        // Restored before the checks, because a failed QVERIFY returns from the function at once.
        QDir::setCurrent(cwd);

        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(' ')));
        QVERIFY(!doPopup);
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
        QCOMPARE(f.lines(), saved);
        // Still Ei: the click on M2 after the close did not toggle it.
        QCOMPARE(f.param("M2"), QStringLiteral("Ei"));
        QCOMPARE(form.LanguageCode(), std::string("EW"));
        QVERIFY(!QFile::exists(f.path("omad.csv")));
        QVERIFY(!QFile::exists(f.path("temp.ini")));
    }

    // "Sõnastik" opens the dictionary that the language pair names, in the program folder: the
    // name reaches the editor byte for byte, and the editor reads, and on close writes, the file
    // it stands for: the file of exactly its bytes where there is one, else the name in UTF-8,
    // unless a byte has no character.
    void dictionaryOfTheLanguagePair_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QByteArray>("onDisk"); // the file's name as its bytes
        // The file is named in UTF-8 bytes.
        QTest::newRow("Estonian letters") << "omasõnad" << QByteArray("omas\xC3\xB5nad.csv");
        QTest::newRow("Estonian letters, file named in the page's bytes")
            << "omasõnad" << QByteArray("omas\xF5nad.csv");
        QTest::newRow("a byte without a character")
            << "sona" + QString(QChar(0xDCA1)) << QByteArray("sona\xA1.csv");
    }

    void dictionaryOfTheLanguagePair()
    {
        QFETCH(QString, pair);
        QFETCH(QByteArray, onDisk);
        SettingsFixture f("[Translations]\r\nLanguage=" + pair + "\r\n[Words]\r\nFont=Serif\r\n");
        // The folder as bytes with a trailing slash, ready for names to be appended.
        const std::string folder = QFile::encodeName(f.path("")).toStdString() + "/";
        const std::string file = folder + onDisk.toStdString();
        // Qt cannot name a file whose name is no text, so the folder is removed here.
        const std::shared_ptr<void> removal(nullptr, [&](void *) { std::filesystem::remove_all(folder); });
        // A header line and one word pair, both with CRLF endings.
        std::ofstream(file, std::ios::binary) << "Eesti;Saksa\r\nkoer;Hund\r\n";
        // The names before the editor opens; afterwards only FORM.INI may be added.
        const std::set<std::string> before = entries(folder);
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(f.path(""));
        Options2::TMainForm &form = f.Open();
        std::string opened, firstWord;
        // Queued before the click. It fires inside the modal loop of the dictionary that Button1
        // opens, and it records, adds a pair, saves and closes.
        QTimer::singleShot(0, &form, [&] {
            if (auto *dict = qobject_cast<TFDict *>(QApplication::activeModalWidget())) {
                opened = dict->DictPath();
                firstWord = dict->Grid->Cells(0, 1);
                dict->BUus->click();
                dict->Edit1->setText("kass");
                dict->Edit2->setText("Katze");
                dict->BSave->click();
                dict->close();
            }
        });
        form.Button1->click();
        QDir::setCurrent(cwd);
        // The editor gets the folder plus the pair's bytes plus ".csv", whichever file on disk the
        // row made.
        QCOMPARE(QByteArray::fromStdString(opened),
                 QByteArray::fromStdString(folder) + SettingsFixture::Bytes(pair) + ".csv");
        QCOMPARE(firstWord, std::string("koer"));
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join('|')));
        std::ostringstream written;
        written << std::ifstream(file, std::ios::binary).rdbuf();
        // The saved file keeps its lines and appends the new pair with CRLF, in the same file.
        QCOMPARE(QByteArray::fromStdString(written.str()),
                 QByteArray("Eesti;Saksa\r\nkoer;Hund\r\nkass;Katze\r\n"));
        std::set<std::string> expected = before;
        expected.insert("FORM.INI");
        // Only FORM.INI is new: saving created no second file under another name.
        QCOMPARE(entries(folder), expected);
    }

    // The font dialog offers faces for text only, and speaks the interface language where Qt has
    // a translation for it (Finnish; Estonian has none and stays English).
    void fontDialog()
    {
        SettingsFixture f({}, true);
        Options2::TMainForm &form = f.Open();
        // The model of the dialog's list view holds the faces offered.
        auto *model = qobject_cast<QStringListModel *>(form.Fonts->findChild<QListView *>()->model());
        QVERIFY(model);
        const QStringList faces = model->stringList();
        QVERIFY(!faces.isEmpty());
        // Each installed family must be listed exactly when it scales smoothly and covers the
        // Latin writing system.
        for (const QString &face : QFontDatabase::families()) {
            const bool text = QFontDatabase::isSmoothlyScalable(face) &&
                              QFontDatabase::writingSystems(face).contains(QFontDatabase::Latin);
            QVERIFY2(faces.contains(face) == text, qPrintable(face));
        }

        const auto texts = [&form] {
            QStringList shown{form.Fonts->windowTitle()};
            for (const QLabel *label : form.Fonts->findChildren<QLabel *>())
                shown << label->text();
            return shown;
        };
        QVERIFY(texts().contains("Select Font") && texts().contains("&Font"));
        QTranslator finnish;
        // Skips when the translation file is not installed, since the comparison would then have
        // nothing to compare.
        if (!finnish.load("qtbase_fi", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QSKIP("Qt's Finnish translation qtbase_fi.qm cannot be loaded (qt6-translations-l10n)");
        const QString title = finnish.translate("QFontDialog", "Select Font");
        const QString label = finnish.translate("QFontDialog", "&Font");
        // The translated texts must exist and differ from English; otherwise the switch below
        // would prove nothing.
        QVERIFY(!title.isEmpty() && title != "Select Font" && !label.isEmpty());
        // The Finnish flag; the dialog is then told of the change by hand, as no event loop runs.
        form.Image1Click(form.Image2);
        languageChanged(form.Fonts);
        QVERIFY2(texts().contains(title) && texts().contains(label), qPrintable(texts().join('|')));
        form.Image1Click(form.Image1);
        languageChanged(form.Fonts);
        QVERIFY(texts().contains("Select Font") && texts().contains("&Font"));
    }

    // A code in another case is no code: the design frame and dictionary language stay, and the
    // code is written back as it was.
    void lowerCaseCode()
    {
        SettingsFixture f("[Common]\r\nSetupLanguage=ew\r\n");
        Options2::TMainForm &form = f.Open();
        // With "ew" the frame stands at x 93 and the dictionary language is 1, unlike with "EW".
        QCOMPARE(form.Bevel1->x(), 93);
        QCOMPARE(form.Dict->Language(), 1);
        form.BOK->click();
        // OK writes the code back exactly as it was loaded, lower case included.
        QVERIFY(f.lines().contains("SetupLanguage=ew"));
    }

    // With no operation chosen the switch is refused with the message: nothing is lost.
    void flagWithNoOperation()
    {
        // Tehted=0 leaves no operation chosen, so every operation toggle reads Ei. Hint=20 gives
        // G2 20.
        SettingsFixture f("[MathCal]\r\nTehted=0\r\n[Words]\r\nHint=20\r\n", true);
        Options2::TMainForm &form = f.Open();
        form.Image1Click(form.Image3);
        // The refusal shows its message once. The language, frame and values stay, and no temp.ini
        // is written.
        QCOMPARE(f.messages, QStringList{"Valige vähemalt üks kasutatav tehe"});
        QCOMPARE(form.Dict->Language(), 0);
        QCOMPARE(form.LanguageCode(), std::string("EW"));
        QCOMPARE(form.Bevel1->x(), 6);
        QCOMPARE(f.param("M2"), QStringLiteral("Ei"));
        QCOMPARE(f.param("G2"), QStringLiteral("20"));
        QVERIFY(!QFile::exists(f.path("temp.ini")));
    }

    // Enter and Escape in the spin editor end the editing, not the dialog.
    void editorKeepsItsKeys()
    {
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        // G2 is changed first, so an Escape that reached the dialog would close it and lose this
        // value.
        f.commit("G2", "20");
        form.Tree->ClickParameter("M6");
        // Editor() is the open editor of M6, which takes the key.
        QTest::keyClick(form.Tree->Editor(), Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QVERIFY(!QFile::exists(f.path("tuvilo_2.ini")));
        QCOMPARE(f.param("G2"), QStringLiteral("20"));
    }

    void closeBoxSavesNothing()
    {
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        form.Tree->ClickParameter("M2");
        // Closing the window, not a button: the toggled M2 must not be saved.
        form.close();
        QVERIFY(!form.isVisible());
        QVERIFY(!QFile::exists(f.path("tuvilo_2.ini")));
    }

    // A chosen face: the label, then the face's name in that face; a cancelled dialog changes nothing.
    void fontChoice()
    {
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        const QString before = form.Tree->NodeText(form.FontNode());
        // Queued before the click that opens the font dialog modally, so it fires inside that
        // dialog's loop and rejects it.
        QTimer::singleShot(0, form.Fonts, [&] { form.Fonts->reject(); });
        form.Tree->ClickParameter("G4");
        QCOMPARE(form.Tree->NodeText(form.FontNode()), before);

        QTimer::singleShot(0, form.Fonts, [&] {
            // The family actually selected is read back below, because the requested face may be
            // replaced by another installed one.
            form.Fonts->setCurrentFont(QFont("DejaVu Serif", 14));
            form.Fonts->accept();
        });
        form.Tree->ClickParameter("G4");
        const QString face = form.Fonts->selectedFont().family();
        QVERIFY(!face.isEmpty());
        // The label is followed by the face's name, written in that face, and G4 holds the same
        // name.
        QCOMPARE(form.Tree->NodeText(form.FontNode()),
                 QString(R"(Font:<FONT SIZE="10" face="%1"><A href="G4">%1</A></FONT>)").arg(face));
        QCOMPARE(f.param("G4"), face);
    }
};

QTEST_MAIN(TestOptions2)
#include "tst_options2.moc"
