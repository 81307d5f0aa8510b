/*
 * Tests TIniFile against files written byte for byte: reading strings, integers and booleans from
 * odd layouts, writes that keep the file's own layout, batch writes, refused writes, and finding a
 * file whose path differs in case. Before each test function, init gives a fresh temporary folder;
 * put writes exact bytes into it and get reads them back, or "<missing>" when the file cannot be
 * opened. ReplaceCounter watches that folder with inotify, so writeLayout can check that a batch
 * write puts the file in place with a single create or rename.
 */
#include "Exceptions.h"
#include "TIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts how often a file of the folder is put in place whole: made under its name or renamed
// onto it. Writes into the file itself are not counted.
class ReplaceCounter
{
public:
    // The descriptor is non-blocking, so reading with no events queued fails at once instead of
    // waiting; only IN_CREATE and IN_MOVED_TO are asked for, which are the two ways a whole file
    // appears under a name.
    explicit ReplaceCounter(const QString &folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // watched_ stays false if either inotify call fails, and then no count means anything.
        watched_ = fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                                   IN_CREATE | IN_MOVED_TO) >= 0;
    }
    ~ReplaceCounter() { ::close(fd_); }
    // Copying is deleted so that only one object owns, and closes, the descriptor.
    ReplaceCounter(const ReplaceCounter &) = delete;
    ReplaceCounter &operator=(const ReplaceCounter &) = delete;

    bool watching() const { return watched_; }

    // The count for `name` since the start, or since the last call.
    int replaces(const char *name)
    {
        int count = 0;
        // The buffer is aligned for inotify_event so that the cast below reads each record header
        // at a valid address.
        alignas(inotify_event) char buffer[4096];
        // Reading until read stops returning bytes drains every queued event, so a later call only
        // sees events that came after this one.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // Events with len 0 have no name; the name field is padded with nulls, so strcmp
                // stops inside it.
                count += event->len > 0 && std::strcmp(event->name, name) == 0;
                // Each record is the fixed header followed by len bytes of name and padding, which
                // gives the start of the next record.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    // This is negative when inotify_init1 failed.
    int fd_;
    bool watched_ = false;
};

} // namespace

// Cases are written as files of bytes, exactly as they lie on disk.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function, so no test sees another test's files.
    void init();

    void readString_data();
    void readString();
    void readInteger_data();
    void readInteger();
    void readBool();
    void missingFile();
    void hugeLines();

    void writeLayout_data();
    void writeLayout();
    void writeThenRead();
    void refusedWrite_data();
    void refusedWrite();
    void replacesWholeFile();
    void findsFileRegardlessOfCase();

private:
    // TIniFile takes a std::string, so the path is given in the file system's 8-bit encoding.
    std::string path(const char *name = "t.ini") const
    {
        return QFile::encodeName(dir_->filePath(name)).toStdString();
    }
    void put(const QByteArray &bytes, const char *name = "t.ini") const;
    QByteArray get(const char *name = "t.ini") const;

    // Replacing this pointer in init destroys the previous folder along with everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIniFile::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// A failed open is recorded as a test failure, though only this helper returns and the caller goes
// on.
void TestIniFile::put(const QByteArray &bytes, const char *name) const
{
    QFile file(dir_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestIniFile::get(const char *name) const
{
    QFile file(dir_->filePath(name));
    // The marker makes a compare against the expected bytes fail visibly, where an empty array
    // could match an expected empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected"); // "DEF" is the default

    const QByteArray words = "[Words]\r\nSound=1\r\nFont=Arial\r\n";
    QTest::newRow("present") << words << QByteArray("Words") << QByteArray("Font") << QByteArray("Arial");
    QTest::newRow("missing key") << words << QByteArray("Words") << QByteArray("Hint") << QByteArray("DEF");
    QTest::newRow("missing section") << words << QByteArray("MathCal") << QByteArray("Font")
                                     << QByteArray("DEF");
    QTest::newRow("empty value") << QByteArray("[Words]\nFont=\n") << QByteArray("Words")
                                 << QByteArray("Font") << QByteArray("");
    QTest::newRow("blank value") << QByteArray("[Words]\nFont=   \t\n") << QByteArray("Words")
                                 << QByteArray("Font") << QByteArray("");
    QTest::newRow("any case") << QByteArray("[wOrDs]\nFONT=Arial\n") << QByteArray("Words")
                              << QByteArray("font") << QByteArray("Arial");
    // Blanks around the section name, key and value are dropped, but the blank inside the value
    // stays.
    QTest::newRow("blanks trimmed") << QByteArray("  [ Words ]  \n\t Font  =  Lucida Handwriting \t\n")
                                    << QByteArray("Words") << QByteArray("Font")
                                    << QByteArray("Lucida Handwriting");
    // Control bytes below the space are trimmed just like blanks, in the section name, the key and
    // the value.
    QTest::newRow("control bytes trimmed")
        << QByteArray("\f[Words\x1A]\n\x01 Font\v=\x1A\f Arial \x1F\v\r\n") << QByteArray("Words")
        << QByteArray("Font") << QByteArray("Arial");
    // A matching pair of quotes is removed and whatever they enclose, blanks included, is kept.
    QTest::newRow("double quotes") << QByteArray("[W]\nK=\"  a b  \"\n") << QByteArray("W") << QByteArray("K")
                                   << QByteArray("  a b  ");
    QTest::newRow("single quotes") << QByteArray("[W]\nK='x'\n") << QByteArray("W") << QByteArray("K")
                                   << QByteArray("x");
    QTest::newRow("lone quote kept") << QByteArray("[W]\nK=\"x\n") << QByteArray("W") << QByteArray("K")
                                     << QByteArray("\"x");
    // The value is everything after the first '=', and a ';' inside a value does not start a
    // comment.
    QTest::newRow("value with = and ;")
        << QByteArray("[W]\nK=a=b ;c\n") << QByteArray("W") << QByteArray("K") << QByteArray("a=b ;c");
    // Keys match regardless of case, so "k" repeats "K", and the read takes the first of the two.
    QTest::newRow("first key wins") << QByteArray("[W]\nK=1\nk=2\n") << QByteArray("W") << QByteArray("K")
                                    << QByteArray("1");
    // [a] repeats [A] regardless of case; reads use only the first section by that name, so J,
    // which is only in the repeat, stays unseen.
    const QByteArray twice = "[A]\nK=1\n[B]\nK=b\n[a]\nK=2\nJ=3\n";
    QTest::newRow("first section wins") << twice << QByteArray("A") << QByteArray("K") << QByteArray("1");
    QTest::newRow("later duplicate section unseen")
        << twice << QByteArray("A") << QByteArray("J") << QByteArray("DEF");
    QTest::newRow("comment") << QByteArray("[W]\n;K=1\n") << QByteArray("W") << QByteArray("K")
                             << QByteArray("DEF");
    QTest::newRow("line without =") << QByteArray("[W]\nK\nL=2\n") << QByteArray("W") << QByteArray("K")
                                    << QByteArray("DEF");
    QTest::newRow("after line without =")
        << QByteArray("[W]\nK\nL=2\n") << QByteArray("W") << QByteArray("L") << QByteArray("2");
    QTest::newRow("key before any section")
        << QByteArray("K=1\n[W]\n") << QByteArray("W") << QByteArray("K") << QByteArray("DEF");
    QTest::newRow("no final line end")
        << QByteArray("[W]\r\nK=end") << QByteArray("W") << QByteArray("K") << QByteArray("end");
    // A header lacking its ']' still names the section W.
    QTest::newRow("section without ]")
        << QByteArray("[W\nK=1\n") << QByteArray("W") << QByteArray("K") << QByteArray("1");
    // Bytes above 0x7F pass through unchanged and take part in matching section and key names.
    QTest::newRow("code page 1257 bytes")
        << QByteArray("[S\xF5nad]\nK\xE4=\xF5\xE4\xF6\xFC\n") << QByteArray("S\xF5nad") << QByteArray("K\xE4")
        << QByteArray("\xF5\xE4\xF6\xFC");
    // The literal holds null bytes, so the length comes from sizeof minus the terminator; building
    // the array from a plain char pointer would stop at the first null. Reading must get past the
    // bad lines and find K under [W].
    static const char garbage[] = "\x00\xFF\xFE[\x01=\x02\n\x00\x00\r\r\n[W]\n\x7F\x80\nK=ok\n";
    QTest::newRow("binary garbage") << QByteArray(garbage, sizeof garbage - 1) << QByteArray("W")
                                    << QByteArray("K") << QByteArray("ok");
    QTest::newRow("empty file") << QByteArray() << QByteArray("W") << QByteArray("K") << QByteArray("DEF");
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    put(content);
    const TIniFile ini(path());
    QCOMPARE(QByteArray::fromStdString(ini.ReadString(section.toStdString(), key.toStdString(), "DEF")),
             expected);
    // The value exists exactly when the read gave something other than the default, so an empty
    // value counts as present.
    QCOMPARE(ini.ValueExists(section.toStdString(), key.toStdString()), expected != "DEF");
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected"); // the default is 99

    QTest::newRow("decimal") << QByteArray("5") << 5;
    QTest::newRow("plus") << QByteArray("+5") << 5;
    QTest::newRow("minus") << QByteArray("-5") << -5;
    QTest::newRow("blanks") << QByteArray(" 7 ") << 7;
    QTest::newRow("0x") << QByteArray("0x1F") << 31;
    QTest::newRow("0X") << QByteArray("0X1f") << 31;
    QTest::newRow("$") << QByteArray("$1F") << 31;
    QTest::newRow("quoted") << QByteArray("\"42\"") << 42;
    // Decimal input must fit a 32-bit int; a hex value is read as a bit pattern, so "$FFFFFFFF"
    // gives -1 while decimal 2147483648 gives the default.
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483647 - 1);
    QTest::newRow("all bits hex") << QByteArray("$FFFFFFFF") << -1;
    QTest::newRow("empty") << QByteArray("") << 99;
    QTest::newRow("letters") << QByteArray("abc") << 99;
    QTest::newRow("trailing letters") << QByteArray("12abc") << 99;
    QTest::newRow("fraction") << QByteArray("1.5") << 99;
    QTest::newRow("lone sign") << QByteArray("-") << 99;
    QTest::newRow("lone prefix") << QByteArray("0x") << 99;
    QTest::newRow("bad hex digit") << QByteArray("$1G") << 99;
    QTest::newRow("too large") << QByteArray("2147483648") << 99;
    // The hex value needs 33 bits, so it is out of range and the default comes back.
    QTest::newRow("hex too large") << QByteArray("0x100000000") << 99;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // The value is framed in CRLF lines; the default 99 marks input that was refused.
    put("[MathCal]\r\nMaxNumber=" + value + "\r\n");
    QCOMPARE(TIniFile(path()).ReadInteger("MathCal", "MaxNumber", 99), expected);
}

void TestIniFile::readBool()
{
    // On, Off and Two are asked with a default opposite to the result, so those three prove the
    // value was parsed, and "2" shows that any nonzero number reads as true.
    put("[W]\nOn=1\nOff=0\nTwo=2\nText=yes\nEmpty=\n");
    const TIniFile ini(path());
    QCOMPARE(ini.ReadBool("W", "On", false), true);
    QCOMPARE(ini.ReadBool("W", "Off", true), false);
    QCOMPARE(ini.ReadBool("W", "Two", false), true);
    QCOMPARE(ini.ReadBool("W", "Text", true), true);
    QCOMPARE(ini.ReadBool("W", "Empty", false), false);
    QCOMPARE(ini.ReadBool("W", "Missing", true), true);
}

void TestIniFile::missingFile()
{
    const TIniFile ini(path("absent.ini"));
    QCOMPARE(ini.ReadString("Common", "Language", "EW"), std::string("EW"));
    QCOMPARE(ini.ReadInteger("Words", "Hint", 7), 7);
    QVERIFY(!ini.SectionExists("Common"));
    QVERIFY(!ini.ValueExists("Common", "Language"));
    // Only reading a missing file must not create it.
    QVERIFY(!QFile::exists(dir_->filePath("absent.ini")));

    QVERIFY(QDir(dir_->path()).mkdir("folder.ini")); // a folder by that name reads as no file
    QCOMPARE(TIniFile(path("folder.ini")).ReadInteger("Words", "Hint", 7), 7);
}

void TestIniFile::hugeLines()
{
    // Two-megabyte lines check that there is no line length limit; the noise line has no '=', so
    // it is skipped.
    const QByteArray noise(2 * 1024 * 1024, 'x');
    const QByteArray value(2 * 1024 * 1024, 'y');
    const QByteArray content = "[W]\r\n" + noise + "\r\nK=5\r\nBig=" + value + "\r\n[Z]\r\n";
    put(content);
    TIniFile ini(path());
    QCOMPARE(ini.ReadInteger("W", "K", 0), 5);
    QCOMPARE(ini.ReadString("W", "Big", "").size(), size_t(value.size()));
    ini.WriteInteger("W", "New", 1);
    // The new key goes at the end of [W], before [Z], and both huge lines come back byte for byte.
    QCOMPARE(get(), "[W]\r\n" + noise + "\r\nK=5\r\nBig=" + value + "\r\nNew=1\r\n[Z]\r\n");
}

// Each write is "Section/Key=Value"; a null initial content means no file.
void TestIniFile::writeLayout_data()
{
    QTest::addColumn<QByteArray>("initial");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("expected");

    // A new file uses CRLF, sections come in the order of their first write, and a section's keys
    // come in write order.
    QTest::newRow("new file, sections in order of first write")
        << QByteArray() << QByteArrayList{"Words/Sound=1", "MathCal/MaxNumber=10", "Words/Hint=9"}
        << QByteArray("[Words]\r\nSound=1\r\nHint=9\r\n[MathCal]\r\nMaxNumber=10\r\n");
    // The write names "a" but matches [A] regardless of case; the key goes after the section's
    // last key, ahead of the blank line and the comment that come before [B].
    QTest::newRow("new key at end of its section")
        << QByteArray("[A]\nx=1\n\n; about B\n[B]\ny=2\n") << QByteArrayList{"a/z=3"}
        << QByteArray("[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n");
    // The replaced line is rewritten as key=value with the file's spelling "Second"; its blanks
    // are dropped and the lines around it are left alone.
    QTest::newRow("replaced in place, spelling kept")
        << QByteArray("[A]\r\nFirst=1\r\n  Second = 2 \r\nThird=3\r\n") << QByteArrayList{"A/SECOND=20"}
        << QByteArray("[A]\r\nFirst=1\r\nSecond=20\r\nThird=3\r\n");
    // New lines follow the file's own line end, here LF.
    QTest::newRow("LF file stays LF") << QByteArray("[A]\nx=1\n") << QByteArrayList{"B/y=2", "A/z=3"}
                                      << QByteArray("[A]\nx=1\nz=3\n[B]\ny=2\n");
    // With no final line end the CRLF of the first line is used, and the last line gets its line
    // end before anything is added.
    QTest::newRow("no final line end") << QByteArray("[A]\r\nx=1") << QByteArrayList{"A/y=2", "B/z=3"}
                                       << QByteArray("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
    QTest::newRow("empty section") << QByteArray("[A]\n[B]\n") << QByteArrayList{"A/x=1"}
                                   << QByteArray("[A]\nx=1\n[B]\n");
    QTest::newRow("other lines untouched")
        << QByteArray("; head\nloose=0\n[A]\ngarbage\nx=1\n") << QByteArrayList{"A/x=2", "A/y="}
        << QByteArray("; head\nloose=0\n[A]\ngarbage\nx=2\ny=\n");
    QTest::newRow("first duplicate replaced")
        << QByteArray("[A]\nx=1\nx=2\n") << QByteArrayList{"A/x=3"} << QByteArray("[A]\nx=3\nx=2\n");
    // A line break in a value becomes a space, which keeps the value on one line.
    QTest::newRow("line break in value")
        << QByteArray() << QByteArrayList{"A/x=a\nb"} << QByteArray("[A]\r\nx=a b\r\n");
    // MinNumber is written twice; the second write replaces the first in place, so it stays ahead
    // of MaxNumber.
    QTest::newRow("settings save from no file")
        << QByteArray()
        << QByteArrayList{"Words/Sound=1",
                          "MathCal/MaxMultiNumber=10",
                          "MathCal/MinMultiNumber=1",
                          "MathCal/MinNumber=1",
                          "MathCal/MaxNumber=99",
                          "MathCal/MinNumber=20",
                          "MathCal/Tehted=15",
                          "Words/Hint=9",
                          "Common/SetupLanguage=EW",
                          "Words/Font=",
                          "Translations/Language=",
                          "Translations/All=0"}
        << QByteArray(
               "[Words]\r\nSound=1\r\nHint=9\r\nFont=\r\n"
               "[MathCal]\r\nMaxMultiNumber=10\r\nMinMultiNumber=1\r\nMinNumber=20\r\nMaxNumber=99\r\n"
               "Tehted=15\r\n[Common]\r\nSetupLanguage=EW\r\n[Translations]\r\nLanguage=\r\nAll=0\r\n");
}

void TestIniFile::writeLayout()
{
    QFETCH(QByteArray, initial);
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, expected);
    // Both files start from the same bytes; a null initial leaves both absent, so the writes
    // create them.
    if (!initial.isNull()) {
        put(initial);
        put(initial, "batch.ini");
    }
    TIniFile ini(path());
    std::vector<TIniFile::Value> batch;
    for (const QByteArray &write : writes) {
        // The section ends at the first '/' and the key at the first '=', so a value may hold '='
        // or a line break, as in "A/x=a\nb", or be empty, as in "A/y=".
        const int slash = write.indexOf('/');
        const int equals = write.indexOf('=');
        batch.push_back({write.left(slash).toStdString(),
                         write.mid(slash + 1, equals - slash - 1).toStdString(),
                         write.mid(equals + 1).toStdString()});
        ini.WriteString(batch.back().section, batch.back().key, batch.back().value);
    }
    QCOMPARE(get(), expected);

    // The same writes at once: the same bytes, with a single replace of the file.
    ReplaceCounter folder(dir_->path());
    QVERIFY2(folder.watching(), "inotify cannot watch the test folder");
    // The counter is set up after the single writes, so only the batch's events are counted; one
    // event under the real name means one create or rename put the whole file in place.
    TIniFile(path("batch.ini")).WriteValues(batch);
    QCOMPARE(get("batch.ini"), expected);
    QCOMPARE(folder.replaces("batch.ini"), 1);
    // A temporary file the write left behind would show up here next to the two names.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files),
             QStringList({"batch.ini", "t.ini"})); // no temporary left
}

void TestIniFile::writeThenRead()
{
    TIniFile ini(path());
    ini.WriteInteger("MathCal", "MinNumber", -20);
    ini.WriteBool("Translations", "Last", true);
    ini.WriteBool("Translations", "All", false);
    // Bytes above 0x7F must come back unchanged through a write and a read.
    ini.WriteString("Words", "Font", "S\xF5na \xDE");
    ini.WriteString("Words", "Empty", "");

    const TIniFile other(path()); // a second object sees every write at once
    // Lower-case names still find the keys written in mixed case.
    QCOMPARE(other.ReadInteger("mathcal", "minnumber", 0), -20);
    QCOMPARE(other.ReadBool("Translations", "Last", false), true);
    QCOMPARE(other.ReadBool("Translations", "All", true), false);
    QCOMPARE(other.ReadString("Words", "Font", ""), std::string("S\xF5na \xDE"));
    QCOMPARE(other.ReadString("Words", "Empty", "DEF"), std::string());
    QVERIFY(other.SectionExists("WORDS"));
    QVERIFY(!other.SectionExists("Common"));
}

void TestIniFile::refusedWrite_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("readOnly"); // chmod 0555 on these, relative to the folder

    QTest::newRow("read-only file") << "t.ini" << QStringList{"t.ini"};
    QTest::newRow("read-only folder, new file") << "ro/new.ini" << QStringList{"ro"};
    // Here both the file and its folder are read-only.
    QTest::newRow("read-only folder and file") << "ro/t.ini" << QStringList{"ro/t.ini", "ro"};
    QTest::newRow("missing folder") << "nowhere/t.ini" << QStringList{};
}

void TestIniFile::refusedWrite()
{
    QFETCH(QString, file);
    QFETCH(QStringList, readOnly);
    // The files in ro are written before any chmod; otherwise put could not create them.
    QDir(dir_->path()).mkdir("ro");
    const QByteArray before = "[A]\r\nx=1\r\n";
    put(before, "t.ini");
    put(before, "ro/t.ini");
    for (const QString &name : readOnly)
        QCOMPARE(::chmod(QFile::encodeName(dir_->filePath(name)).constData(), 0555), 0);
    const std::string name = QFile::encodeName(dir_->filePath(file)).toStdString();

    // Constructing does not touch the file; only the write must fail.
    TIniFile ini(name);
    try {
        ini.WriteString("A", "x", "2");
        QFAIL("the write went through");
    } catch (const EIniFileException &e) {
        // The message carries the path exactly as it was given.
        QCOMPARE(e.Message(), "Unable to write to " + name);
    }
    // Write and search rights come back so that get can read the files and the folder can be
    // removed.
    for (const QString &name : readOnly)
        ::chmod(QFile::encodeName(dir_->filePath(name)).constData(), 0755);
    // A refused write leaves an existing file as it was and creates no file where there was none.
    QCOMPARE(QFile::exists(dir_->filePath(file)), file != "ro/new.ini" && file != "nowhere/t.ini");
    if (QFile::exists(dir_->filePath(file)))
        QCOMPARE(get(file.toUtf8().constData()), before);
    // The only regular file in ro is the one put there, so the refused write left no temporary in
    // it.
    QCOMPARE(QDir(dir_->filePath("ro")).entryList(QDir::Files), QStringList{"t.ini"});
}

// A reader that opened the file before a write still reads the old text whole: the write
// puts a new file in place instead of changing the old one under it.
void TestIniFile::replacesWholeFile()
{
    put("[A]\r\nx=1\r\n");
    QFile reader(dir_->filePath("t.ini"));
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // The new value is longer than the old one; written in place, it would change what the open
    // reader sees.
    TIniFile(path()).WriteString("A", "x", "a much longer value than before");
    // The reader's open descriptor still refers to the old file, so it reads exactly the old
    // bytes.
    QCOMPARE(reader.readAll(), QByteArray("[A]\r\nx=1\r\n"));
    QCOMPARE(get(), QByteArray("[A]\r\nx=a much longer value than before\r\n"));
}

void TestIniFile::findsFileRegardlessOfCase()
{
    QDir(dir_->path()).mkdir("Prog");
    put("[Common]\r\nLanguage=UK\r\n", "Prog/Tuvilo_2.ini");
    // The path uses backslashes and a different case for both the folder and the file, and reading
    // must still find Prog/Tuvilo_2.ini.
    TIniFile ini(QFile::encodeName(dir_->path()).toStdString() + "\\prog\\TUVILO_2.INI");
    QCOMPARE(ini.ReadString("Common", "Language", "EW"), std::string("UK"));
    ini.WriteString("Common", "SetupLanguage", "SF");
    // The write goes into the file that was found, under its spelling on disk, rather than into a
    // new file named as the path was given.
    QCOMPARE(get("Prog/Tuvilo_2.ini"), QByteArray("[Common]\r\nLanguage=UK\r\nSetupLanguage=SF\r\n"));
}

// moc's output for the Q_OBJECT class declared in this .cpp is included here, and the macro
// supplies a main without a GUI application.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
