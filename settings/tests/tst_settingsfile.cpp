// The shared settings file as the settings dialog reads and writes it.
#include "ChildWait.h"
#include "FifoWatch.h"
#include "SettingsFixture.h"
#include "TIniFile.h"
#include "TParamTreeview.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The value of a key in the file's lines; a null text when the key is not there.
QString valueIn(const QStringList &lines, const QString &section, const QString &key)
{
    QString current;
    for (const QString &line : lines) {
        if (line.startsWith('['))
            current = line.mid(1, line.size() - 2);
        else if (current == section && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// Watches what the process opens while values are shown. A reader blocked in opening the FIFO is
// given a writer that goes at once, so the reader meets the end and the test can say what
// happened; /dev/zero would be read without end, and a run that takes too long hangs somewhere
// else: both end the run at once with a message.
class LoadWatch
{
public:
    LoadWatch(const QString &fifo, const char *row)
        : row_(row), end_(std::chrono::steady_clock::now() + std::chrono::seconds(10)),
          fifo_(QFile::encodeName(fifo), [this] { look(); })
    {
    }
    bool fifoOpened() const { return fifo_.Opened(); }

private:
    void look() const
    {
        if (holdsOpen("/dev/zero"))
            fail("showing the values opened /dev/zero");
        if (std::chrono::steady_clock::now() > end_)
            fail("showing the values did not end within 10 s");
    }
    static bool holdsOpen(const QString &path)
    {
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
            if (QFile::symLinkTarget(fds.filePath(fd)) == path)
                return true;
        return false;
    }
    [[noreturn]] void fail(const char *what) const
    {
        std::fprintf(stderr, "FAIL! hostileValuesShownAsText(%s): %s\n", row_, what);
        std::_Exit(1);
    }

    const char *row_;
    const std::chrono::steady_clock::time_point end_;
    FifoWatch fifo_; // last: its thread uses the members above
};

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    // No settings file and an immediate "OK": the defaults, written section by section in the
    // order in which the save meets them.
    void noFileImmediateOk()
    {
        SettingsFixture f;
        Options2::TMainForm &form = f.Open();
        QCOMPARE(f.param("L1"), QString());
        QCOMPARE(f.param("G4"), QString());
        QCOMPARE(f.param("G1"), QStringLiteral("Pikalt (kaa, ell, emm)"));
        QCOMPARE(f.param("M1"), QStringLiteral("Kerged (1...10)"));
        QCOMPARE(f.param("L3"), QStringLiteral("Viimased 30 sõna"));
        QCOMPARE(f.param("G3"), QStringLiteral("Lihtsad (kuni 4 tähte)"));
        QCOMPARE(f.param("L2"), QStringLiteral("Lihtsad (kuni 4 tähte)"));
        QCOMPARE(form.Tree->NodeText(form.FontNode()),
                 QStringLiteral(R"(Fonts:<FONT SIZE="10" face=""><A href="G4"></A></FONT>)"));

        form.BOK->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(f.lines(),
                 QStringList({"[Words]", "Sound=1", "Hint=9", "Length=4", "Font=", "[MathCal]",
                              "MaxMultiNumber=10", "MinMultiNumber=1", "MinNumber=1", "MaxNumber=10",
                              "Tehted=15", "[Common]", "SetupLanguage=EW", "[Translations]",
                              "Language=", "Length=4", "All=0", "AllOrd=0", "Last=1"}));
        QVERIFY(f.messages.isEmpty());
    }

    void loadAndSave_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("written"); // "Section/Key=value", or "Section/Key" for absent

        QTest::newRow("AllOrd over All")
            << "[Translations]\r\nAll=1\r\nAllOrd=1\r\nLast=0\r\n"
            << "L3"
            << "Kõik sõnad (järjest)"
            << QStringList{"Translations/All=0", "Translations/AllOrd=1", "Translations/Last=0"};
        QTest::newRow("no word choice")
            << "[Translations]\r\nAll=0\r\nAllOrd=0\r\nLast=0\r\n"
            << "L3"
            << "xx" << QStringList{"Translations/All=0", "Translations/AllOrd=0", "Translations/Last=0"};
        QTest::newRow("MaxNumber 15")
            << "[MathCal]\r\nMaxNumber=15\r\nMinNumber=5\r\n"
            << "M1"
            << "Lihtsad (1...10)" << QStringList{"MathCal/MaxNumber=15", "MathCal/MinNumber=1"};
        QTest::newRow("MaxNumber 99")
            << "[MathCal]\r\nMaxNumber=99\r\n"
            << "M1"
            << "Rasked (20...99)" << QStringList{"MathCal/MaxNumber=99", "MathCal/MinNumber=20"};
        QTest::newRow("Length 5") << "[Words]\r\nLength=5\r\n"
                                  << "G3"
                                  << "Lihtsad (kuni 4 tähte)" << QStringList{"Words/Length=4"};
        QTest::newRow("Length 99") << "[Words]\r\nLength=99\r\n"
                                   << "G3"
                                   << "Rasked (kõik sõnad)" << QStringList{"Words/Length=99"};
        QTest::newRow("Length 7") << "[Translations]\r\nLength=7\r\n"
                                  << "L2"
                                  << "Keskmised (kuni 7 tähte)" << QStringList{"Translations/Length=7"};
        QTest::newRow("Tehted -1") << "[MathCal]\r\nTehted=-1\r\n"
                                   << "M5"
                                   << "Jah" << QStringList{"MathCal/Tehted=15"};
        QTest::newRow("Tehted 5") << "[MathCal]\r\nTehted=5\r\n"
                                  << "M3"
                                  << "Ei" << QStringList{"MathCal/Tehted=5"};
        QTest::newRow("Sound 0") << "[Words]\r\nSound=0\r\n"
                                 << "G1"
                                 << "Lühidalt (k, l, m) - soovitatav" << QStringList{"Words/Sound=2"};
        QTest::newRow("Sound 3") << "[Words]\r\nSound=3\r\n"
                                 << "G1"
                                 << "Lühidalt (k, l, m) - soovitatav" << QStringList{"Words/Sound=2"};
        QTest::newRow("Hint 150") << "[Words]\r\nHint=150\r\n"
                                  << "G2"
                                  << "150" << QStringList{"Words/Hint=150"};
        QTest::newRow("multipliers unchecked")
            << "[MathCal]\r\nMaxMultiNumber=3\r\nMinMultiNumber=5\r\n"
            << "M66"
            << "5" << QStringList{"MathCal/MaxMultiNumber=3", "MathCal/MinMultiNumber=5"};
        QTest::newRow("letters in a number") << "[Words]\r\nHint=abc\r\n"
                                             << "G2"
                                             << "9" << QStringList{"Words/Hint=9"};
        QTest::newRow("empty number") << "[MathCal]\r\nMaxMultiNumber=\r\n"
                                      << "M6"
                                      << "10" << QStringList{"MathCal/MaxMultiNumber=10"};
        QTest::newRow("hexadecimal") << "[Words]\r\nHint=0x10\r\n"
                                     << "G2"
                                     << "16" << QStringList{"Words/Hint=16"};
        QTest::newRow("empty font") << "[Words]\r\nFont=\r\n"
                                    << "G4"
                                    << "" << QStringList{"Words/Font="};
        QTest::newRow("face and pair")
            << "[Words]\r\nFont=Liberation Serif\r\n[Translations]\r\nLanguage=õpik\r\n"
            << "L1"
            << "õpik" << QStringList{"Words/Font=Liberation Serif", "Translations/Language=õpik"};
        const QString million(1000000, 'A');
        QTest::newRow("a million characters")
            << "[Words]\r\nFont=" + million + "\r\n[Translations]\r\nLanguage=" + million + "\r\n"
            << "L1" << million << QStringList{"Words/Font=" + million, "Translations/Language=" + million};
        const QChar undefinedA1(0xDCA1), undefined81(0xDC81); // bytes that code page 1257 leaves undefined
        QTest::newRow("bytes without a character")
            << "[Words]\r\nFont=Serif" + QString(undefined81) + "\r\n[Translations]\r\nLanguage=sona" +
                   undefinedA1 + "\r\n"
            << "L1"
            << "sona\uFFFD"
            << QStringList{"Words/Font=Serif" + QString(undefined81),
                           "Translations/Language=sona" + QString(undefinedA1)};
    }

    void loadAndSave()
    {
        QFETCH(QString, ini);
        QFETCH(QString, href);
        QFETCH(QString, shown);
        QFETCH(QStringList, written);
        SettingsFixture f(ini);
        Options2::TMainForm &form = f.Open();
        QCOMPARE(f.param(href.toLatin1().constData()), shown);
        form.BOK->click();
        const QStringList lines = f.lines();
        for (const QString &expected : written) {
            const QString place = expected.section('=', 0, 0);
            const QString value = valueIn(lines, place.section('/', 0, 0), place.section('/', 1));
            if (expected.contains('='))
                QCOMPARE(value, expected.section('=', 1));
            else
                QVERIFY2(value.isNull(), qPrintable(place));
        }
    }

    // With no operation chosen "OK" writes nothing and stays open, until one is chosen.
    void noOperation_data()
    {
        QTest::addColumn<QString>("tehted");
        QTest::newRow("0") << "0";
        QTest::newRow("16") << "16";
    }

    void noOperation()
    {
        QFETCH(QString, tehted);
        SettingsFixture f("[MathCal]\r\nTehted=" + tehted + "\r\n");
        Options2::TMainForm &form = f.Open();
        for (const char *href : {"M2", "M3", "M4", "M5"})
            QCOMPARE(f.param(href), QStringLiteral("Ei"));
        const QStringList before = f.lines();
        form.BOK->click();
        QCOMPARE(f.messages, QStringList{"Valige vähemalt üks kasutatav tehe"});
        QCOMPARE(f.lines(), before);
        QVERIFY(form.isVisible());

        form.Tree->ClickParameter("M4");
        form.BOK->click();
        QCOMPARE(valueIn(f.lines(), "MathCal", "Tehted"), QStringLiteral("4"));
        QVERIFY(!form.isVisible());
    }

    // A value that is no number stops the save before anything is written: the file stays as it
    // was, the error is shown and the dialog stays open.
    void conversionErrorWritesNothing_data()
    {
        QTest::addColumn<QString>("href");
        QTest::newRow("M6, the first number") << "M6";
        QTest::newRow("M66") << "M66";
        QTest::newRow("G2, the last number") << "G2";
    }

    void conversionErrorWritesNothing()
    {
        QFETCH(QString, href);
        SettingsFixture f("[Words]\r\nSound=2\r\n");
        Options2::TMainForm &form = f.Open();
        form.Tree->SetParameter("G1", "Pikalt (kaa, ell, emm)"); // a change that must not reach the file
        f.commit(href.toLatin1().constData(), "");
        QCOMPARE(f.param(href.toLatin1().constData()), QStringLiteral("?"));
        form.BOK->click();
        QCOMPARE(f.lines(), QStringList({"[Words]", "Sound=2"}));
        QCOMPARE(f.messages, QStringList(2, "'?' is not a valid integer value"));
        QVERIFY(form.isVisible());
    }

    // "OK" killed at any moment of its save leaves the file whole, with every old value or every
    // new one: the child is killed right after the checks (before the write) or right after the
    // first replace of the file. A child whose save fails ends at once and says so; it must not
    // go on with the test program's other cases.
    void killedSaveLeavesFileWhole_data()
    {
        QTest::addColumn<bool>("afterWrite");
        QTest::newRow("between the checks and the write") << false;
        QTest::newRow("after the first write") << true;
    }

    void killedSaveLeavesFileWhole()
    {
        QFETCH(bool, afterWrite);
        SettingsFixture f("[Words]\r\nSound=2\r\nHint=20\r\n[MathCal]\r\nTehted=3\r\n");
        Options2::TMainForm &form = f.Open();
        form.Tree->ClickParameter("M4");
        f.commit("G2", "30");
        const QStringList before = f.lines();

        const pid_t child = fork();
        if (child == 0) {
            TIniFile::SetWriteHook([afterWrite](const std::string &, bool done) {
                if (done == afterWrite)
                    ::kill(::getpid(), SIGKILL);
            });
            try {
                form.BOKClick(form.BOK);
            } catch (...) {
                ::_exit(4);
            }
            ::_exit(3); // the hook was never reached
        }
        int status = 0;
        QVERIFY2(WaitForChild(child, status), "the save in the child did not end within a minute");
        QVERIFY2(!WIFEXITED(status) || WEXITSTATUS(status) != 4, "the save failed");
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the save ran past the kill");
        const QStringList left = f.lines();

        form.BOK->click();
        QCOMPARE(left, afterWrite ? f.lines() : before);
        QCOMPARE(valueIn(f.lines(), "MathCal", "Tehted"), QStringLiteral("7"));
    }

    // A value is shown as its text and written back as it was, whatever it holds: nothing in it
    // is read as markup, nothing it names is opened. "FIFO" stands for a FIFO in the folder.
    void hostileValuesShownAsText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("ini");   // %1 the value; none: the value is put into the tree
        QTest::addColumn<QString>("shown"); // the node as shown, %1 the value

        const QStringList values = {"x\"><img src=\"FIFO\">", "x\"><img src=\"/dev/zero\">",
                                    "A&B <\"x\"> &amp;", "O'Neil \"Sans\" \\"};
        const QStringList names = {"FIFO", "/dev/zero", "markup", "quotes"};
        struct Kind
        {
            const char *name, *href, *ini, *shown;
        };
        const Kind kinds[] = {{"face", "G4", "[Words]\r\nFont=%1\r\n", "Fonts:%1"},
                              {"language pair", "L1", "[Translations]\r\nLanguage=%1\r\n", "Keel: %1"},
                              {"number", "G2", "", "Ühe tähe mõtlemisaeg: %1 sekundit"}};
        for (int i = 0; i < values.size(); ++i) {
            for (const Kind &kind : kinds)
                QTest::addRow("%s, %s", qPrintable(names.at(i)), kind.name)
                    << values.at(i) << kind.href << kind.ini << kind.shown;
        }
    }

    void hostileValuesShownAsText()
    {
        QFETCH(QString, value);
        QFETCH(QString, href);
        QFETCH(QString, ini);
        QFETCH(QString, shown);
        SettingsFixture f;
        const QString fifo = f.path("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        value.replace("FIFO", fifo);
        QString line;
        if (!ini.isEmpty()) {
            line = ini.arg(value).section("\r\n", 1, 1);
            QFile file(f.path("tuvilo_2.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(SettingsFixture::Bytes(ini.arg(value)));
        }

        QString shownText;
        {
            LoadWatch watch(fifo, QTest::currentDataTag());
            Options2::TMainForm &form = f.Open();
            if (ini.isEmpty())
                form.Tree->SetParameter(href, value);
            shownText = form.Tree->ShownText(form.Tree->itemAt(form.Tree->ParameterRect(href).center()));
            QTest::qWait(50); // drawn as well
            if (!ini.isEmpty())
                form.BOK->click();
            QVERIFY2(!watch.fifoOpened(), "showing the values opened the FIFO");
        }
        QCOMPARE(shownText, shown.arg(value));
        QCOMPARE(f.param(href.toLatin1().constData()), value);
        if (!ini.isEmpty())
            QVERIFY2(f.lines().contains(line), qPrintable(f.lines().join('|')));
    }

    void readOnlyFile()
    {
        SettingsFixture f("[Words]\r\nSound=2\r\n");
        Options2::TMainForm &form = f.Open();
        QFile::setPermissions(f.path("tuvilo_2.ini"), QFileDevice::ReadOwner);
        form.BOK->click();
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.at(0).startsWith("Unable to write to"), qPrintable(f.messages.at(0)));
        QCOMPARE(f.lines(), QStringList({"[Words]", "Sound=2"}));
        QVERIFY(form.isVisible());
    }

    // A program folder that takes no new file: "OK" rewrites a writable settings file in place;
    // with the file read-only as well, the write error and the file as it was.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("fileReadOnly");
        QTest::newRow("writable file: saved in place") << false;
        QTest::newRow("read-only file: error") << true;
    }

    void readOnlyFolder()
    {
        QFETCH(bool, fileReadOnly);
        SettingsFixture f("[Words]\r\nSound=2\r\n[MathCal]\r\nTehted=3\r\n");
        Options2::TMainForm &form = f.Open();
        form.Tree->ClickParameter("M4");
        const QByteArray folder = QFile::encodeName(f.path(""));
        const QByteArray ini = QFile::encodeName(f.path("tuvilo_2.ini"));
        const QStringList before = f.lines();
        const QStringList entries = QDir(f.path("")).entryList(QDir::Files | QDir::Hidden);
        struct stat old;
        QCOMPARE(::stat(ini.constData(), &old), 0);
        if (fileReadOnly)
            QCOMPARE(::chmod(ini.constData(), 0444), 0);
        QCOMPARE(::chmod(folder.constData(), 0555), 0);

        form.BOK->click();
        ::chmod(folder.constData(), 0755);
        ::chmod(ini.constData(), 0644);
        struct stat now;
        QCOMPARE(::stat(ini.constData(), &now), 0);
        QCOMPARE(now.st_ino, old.st_ino);
        QCOMPARE(QDir(f.path("")).entryList(QDir::Files | QDir::Hidden), entries);
        if (fileReadOnly) {
            QCOMPARE(f.messages, QStringList{"Unable to write to " + f.path("tuvilo_2.ini")});
            QCOMPARE(f.lines(), before);
            QVERIFY(form.isVisible());
        } else {
            QCOMPARE(f.messages, QStringList());
            QCOMPARE(valueIn(f.lines(), "MathCal", "Tehted"), QStringLiteral("7"));
            QCOMPARE(valueIn(f.lines(), "Words", "Sound"), QStringLiteral("2"));
            QVERIFY(!form.isVisible());
        }
    }
};

QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
