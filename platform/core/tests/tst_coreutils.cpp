#include "Application.h"
#include "ChildWait.h"
#include "Exceptions.h"
#include "FileSave.h"
#include "Modules.h"
#include "Paths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <acl/libacl.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <set>
#include <sstream>
#include <sys/acl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A temporary folder that may hold names that are no text, which QTemporaryDir cannot remove.
class ByteFolder
{
public:
    ~ByteFolder() { std::filesystem::remove_all(path()); }
    std::string path() const { return QFile::encodeName(dir_.path()).toStdString() + "/"; }
    void put(const std::string &name, const std::string &bytes, mode_t mode = 0644) const
    {
        const int fd = ::open((path() + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        QVERIFY(fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()));
        ::close(fd);
    }
    std::string get(const std::string &name) const
    {
        std::ostringstream text;
        text << std::ifstream(path() + name, std::ios::binary).rdbuf();
        return text.str();
    }
    std::set<std::string> names() const
    {
        std::set<std::string> found;
        for (const auto &entry : std::filesystem::directory_iterator(path()))
            found.insert(entry.path().filename().native());
        return found;
    }

private:
    QTemporaryDir dir_;
};

} // namespace

class TestCoreUtils : public QObject
{
    Q_OBJECT

private slots:
    void strToInt_data();
    void strToInt();
    void strToIntRefuses_data();
    void strToIntRefuses();
    void textHelpers();

    void randomRanges();
    void randomSeedRepeats();
    void randomFromThreads();

    void resolvePath_data();
    void resolvePath();
    void fileNameParts();
    void rewriteInPlaceOnFullDisk_data();
    void rewriteInPlaceOnFullDisk();
    void rewritesInPlaceOneAtATime();
    void nativeFileName_data();
    void nativeFileName();
    void saveWholeFile_data();
    void saveWholeFile();
    void saveRemovesOnlyLeftovers_data();
    void saveRemovesOnlyLeftovers();
    void saveKeepsRights_data();
    void saveKeepsRights();

    void loadPackageRefusesNonLibrary();
    void loadLibraryAndExports();
};

void TestCoreUtils::strToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("signed") << QByteArray("-7") << -7;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("leading blanks") << QByteArray("  7") << 7;
    QTest::newRow("hex $") << QByteArray("$ff") << 255;
    QTest::newRow("hex 0x") << QByteArray("0x10") << 16;
    QTest::newRow("negative hex") << QByteArray("-$10") << -16;
    QTest::newRow("smallest") << QByteArray("-2147483648") << INT_MIN;
}

void TestCoreUtils::strToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(StrToInt(text.toStdString()), value);
    QCOMPARE(StrToIntDef(text.toStdString(), 99), value);
}

void TestCoreUtils::strToIntRefuses_data()
{
    QTest::addColumn<QByteArray>("text");
    for (const char *text : {"?", "-", "", "1.5", "7 ", "1e3", "99999999999", "x"})
        QTest::newRow(text) << QByteArray(text);
}

void TestCoreUtils::strToIntRefuses()
{
    QFETCH(QByteArray, text);
    try {
        StrToInt(text.toStdString());
        QFAIL("no error raised");
    } catch (const EConvertError &e) {
        QCOMPARE(e.Message(), "'" + text.toStdString() + "' is not a valid integer value");
    }
    QCOMPARE(StrToIntDef(text.toStdString(), 99), 99);
}

void TestCoreUtils::textHelpers()
{
    QCOMPARE(IntToStr(INT_MIN), std::string("-2147483648"));
    QCOMPARE(Format("%s=%d", "Hint", 9), std::string("Hint=9"));
    QCOMPARE(Format("%s", std::string(5000, 'a').c_str()).size(), size_t(5000));
    QCOMPARE(Format("%s", ""), std::string());
    try {
        Abort();
    } catch (const Exception &e) { // EAbort is caught as any other exception of the hierarchy
        QVERIFY(dynamic_cast<const EAbort *>(&e));
    }
}

void TestCoreUtils::randomRanges()
{
    Randomize();
    QCOMPARE(Random(0), 0);
    QCOMPARE(Random(1), 0);
    QCOMPARE(Random(-1), 0);
    std::set<int> seen;
    std::set<int> seenNegative;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Random(10));
        seenNegative.insert(Random(-5));
        const int wide = Random(INT_MIN);
        QVERIFY(wide >= 0);
    }
    QCOMPARE(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(seenNegative, (std::set<int>{0, 1, 2, 3, 4}));
}

void TestCoreUtils::randomSeedRepeats()
{
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(Random(1000));
        return values;
    };
    SetRandSeed(7);
    const std::vector<int> first = draw();
    SetRandSeed(7);
    QCOMPARE(draw(), first);
}

// Threads drawing at once share one generator: together they get exactly the numbers that one
// thread drawing as often would get from the same seed, in some order. A draw that tears the
// generator's state repeats or skips numbers of the sequence.
void TestCoreUtils::randomFromThreads()
{
    constexpr int Threads = 8;
    constexpr int Draws = 20000;
    constexpr int Range = 1 << 30; // one step of the generator per draw, few repeats by chance
    SetRandSeed(11);
    std::multiset<int> serial;
    for (int i = 0; i < Threads * Draws; ++i)
        serial.insert(Random(Range));

    SetRandSeed(11);
    std::vector<std::vector<int>> drawn(Threads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            drawn[t].reserve(Draws);
            for (++ready; ready < Threads;) {
            } // all start together, so that their draws overlap
            for (int i = 0; i < Draws; ++i)
                drawn[t].push_back(Random(Range));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    std::multiset<int> together;
    for (const std::vector<int> &values : drawn)
        together.insert(values.begin(), values.end());
    QVERIFY2(together == serial, "draws from several threads tore the generator's state");
}

// The folder holds "Agent/01.WAV", "Numbrid/0.jpg" and "Sõnad/Ära.txt" (names in UTF-8);
// inputs and results are relative to it.
void TestCoreUtils::resolvePath_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("exact") << QByteArray("Agent/01.WAV") << QByteArray("Agent/01.WAV");
    QTest::newRow("backslashes") << QByteArray("Agent\\01.WAV") << QByteArray("Agent/01.WAV");
    QTest::newRow("other case") << QByteArray("AGENT\\01.wav") << QByteArray("Agent/01.WAV");
    QTest::newRow("doubled separator") << QByteArray("numbrid\\\\0.JPG") << QByteArray("Numbrid/0.jpg");
    QTest::newRow("code page 1257 name")
        << QByteArray("S\xD5NAD\\\xE4ra.TXT") << QString::fromUtf8("Sõnad/Ära.txt").toUtf8();
    QTest::newRow("UTF-8 name") << QString::fromUtf8("sõnad/ÄRA.txt").toUtf8()
                                << QString::fromUtf8("Sõnad/Ära.txt").toUtf8();
    QTest::newRow("missing file") << QByteArray("agent\\99.wav") << QByteArray("agent/99.wav");
    QTest::newRow("missing folder") << QByteArray("Nope\\01.wav") << QByteArray("Nope/01.wav");
    QTest::newRow("folder") << QByteArray("numbrid\\") << QByteArray("Numbrid/");
}

void TestCoreUtils::resolvePath()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QDir root(dir.path());
    for (const QString &folder :
         {QStringLiteral("Agent"), QStringLiteral("Numbrid"), QString::fromUtf8("Sõnad")})
        root.mkdir(folder);
    for (const QString &file : {QStringLiteral("Agent/01.WAV"), QStringLiteral("Numbrid/0.jpg"),
                                QString::fromUtf8("Sõnad/Ära.txt")}) {
        QFile f(root.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    const std::string base = QFile::encodeName(dir.path()).toStdString();
    QCOMPARE(QByteArray::fromStdString(ResolvePath(base + "/" + input.toStdString())),
             QByteArray::fromStdString(base) + "/" + expected);

    // The same lookup relative to the current folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QByteArray relative = QByteArray::fromStdString(ResolvePath(input.toStdString()));
    const bool exists = FileExists(input.toStdString());
    QDir::setCurrent(previous);
    QCOMPARE(relative, expected);
    QCOMPARE(exists, !expected.endsWith('/') && QFile::exists(root.filePath(QString::fromUtf8(expected))));
}

void TestCoreUtils::fileNameParts()
{
    QCOMPARE(ChangeFileExt("Banera_2.bpl", ".wav"), std::string("Banera_2.wav"));
    QCOMPARE(ChangeFileExt("a.b.c", ""), std::string("a.b"));
    QCOMPARE(ChangeFileExt("noext", ".ini"), std::string("noext.ini"));
    QCOMPARE(ChangeFileExt("dir.d\\name", ".x"), std::string("dir.d\\name.x"));
    QCOMPARE(ExtractFileName("Agent\\01.wav"), std::string("01.wav"));
    QCOMPARE(ExtractFileName("/opt/tuvila/Zoopa_2.bpl"), std::string("Zoopa_2.bpl"));
    QCOMPARE(ExtractFileName("plain"), std::string("plain"));
    QCOMPARE(ExtractFileName("dir/"), std::string());
}

void TestCoreUtils::rewriteInPlaceOnFullDisk_data()
{
    QTest::addColumn<int>("room"); // bytes the file may grow by
    QTest::newRow("just above the old size") << 1;
    QTest::newRow("one byte short of the new size") << 9999;
}

// A longer text that does not fit leaves the old one whole, and the rewrite says it failed. The
// file size limit stands for a full disk, in a child so that the limit ends with it.
void TestCoreUtils::rewriteInPlaceOnFullDisk()
{
    QFETCH(int, room);
    QTemporaryDir dir;
    const QString name = dir.filePath("d.csv");
    const QByteArray old(10000, 'o');
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
    file.close();

    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t size = old.size() + room;
        const rlimit limit{size, size};
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) != 0
                    ? 2
                    : RewriteInPlace(QFile::encodeName(name).toStdString(), std::string(20000, 'n')));
    }
    int status = 0;
    QVERIFY2(WaitForChild(child, status), "the rewrite did not end within a minute");
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) != 2, "the size limit could not be set");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll() == old, "the old text was overwritten in part");
    QCOMPARE(WEXITSTATUS(status), 0); // reported as failed
}

namespace {

// The ends of the pipes by which a rewrite stopped in its size limit's signal handler tells that
// it stopped and learns when to go on.
int stoppedPipe = -1;
int goOnPipe = -1;

void stopUntilTold(int)
{
    char byte = 's';
    (void)!::write(stoppedPipe, &byte, 1);
    (void)!::read(goOnPipe, &byte, 1);
}

// Lets a stopped rewrite go on and collects the children of a test, also when it fails half-way.
class Rewriters
{
public:
    Rewriters() { ok_ = ::pipe(stopped_) == 0 && ::pipe(goOn_) == 0; }
    ~Rewriters()
    {
        goOn();
        for (pid_t child : children_)
            ::waitpid(child, nullptr, 0);
        for (int fd : {stopped_[0], stopped_[1], goOn_[0], goOn_[1]})
            ::close(fd);
    }
    bool ok() const { return ok_; }

    // Starts a rewrite that stops at `room` bytes until goOn().
    pid_t startStopping(const std::string &name, const std::string &text, rlim_t room)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            stoppedPipe = stopped_[1];
            goOnPipe = goOn_[0];
            ::signal(SIGXFSZ, stopUntilTold);
            const rlimit limit{room, room};
            ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) != 0 ? 2 : RewriteInPlace(name, text));
        }
        children_.push_back(child);
        ::close(stopped_[1]); // so that stopped() sees the child end without stopping
        stopped_[1] = -1;
        return child;
    }
    pid_t start(const std::string &name, const std::string &text)
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(RewriteInPlace(name, text));
        children_.push_back(child);
        return child;
    }
    bool stopped() const
    {
        char byte = 0;
        return ::read(stopped_[0], &byte, 1) == 1;
    }
    void goOn()
    {
        if (goOn_[1] >= 0)
            (void)!::write(goOn_[1], "g", 1);
        ::close(goOn_[1]);
        goOn_[1] = -1;
    }

private:
    int stopped_[2] = {-1, -1};
    int goOn_[2] = {-1, -1};
    bool ok_;
    std::vector<pid_t> children_;
};

} // namespace

// A second in-place rewrite waits while the first is half done, so the file ends as one of the
// texts whole. The first stops half-way at its file size limit, in the limit's signal handler.
void TestCoreUtils::rewritesInPlaceOneAtATime()
{
    if (!std::ifstream("/proc/locks"))
        QSKIP("/proc/locks, which shows who waits for a lock, cannot be read");
    ByteFolder folder;
    const std::string name = folder.path() + "d.csv", second(150000, 'B');
    folder.put("d.csv", std::string(300000, 'o'));
    Rewriters rewriters;
    QVERIFY(rewriters.ok());
    rewriters.startStopping(name, std::string(200000, 'A'), 100000);
    QVERIFY2(rewriters.stopped(), "the first rewrite did not stop at its size limit");

    const pid_t next = rewriters.start(name, second);
    int status = 0;
    bool waits = false;
    for (QDeadlineTimer deadline(60000); !waits && !deadline.hasExpired();) {
        QVERIFY2(::waitpid(next, &status, WNOHANG) == 0,
                 "the second rewrite ran while the first was half done");
        waits = WaitsForLock(next);
        QThread::msleep(1);
    }
    QVERIFY2(waits, "the second rewrite neither waited for the first nor ended");
    rewriters.goOn();
    QVERIFY2(WaitForChild(next, status), "the second rewrite did not end within a minute");
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 1, "the second rewrite failed");
    QVERIFY2(folder.get("d.csv") == second, "the file holds the second text not whole");
}

// Names are relative to a folder that holds `files` alone.
void TestCoreUtils::nativeFileName_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray pageName("\xF5pik.csv"), utf8Name("\xC3\xB5pik.csv");
    const QByteArray noText("sona\xA1.csv"), lookAlike("sona\xEF\xBF\xBD.csv");
    QTest::newRow("ASCII, another case")
        << QByteArrayList{"Eesti.csv"} << QByteArray("EESTI.csv") << QByteArray("Eesti.csv");
    QTest::newRow("page letters, new file") << QByteArrayList{} << pageName << utf8Name;
    QTest::newRow("page letters, file in UTF-8") << QByteArrayList{utf8Name} << pageName << utf8Name;
    QTest::newRow("page letters, file of the bytes") << QByteArrayList{pageName} << pageName << pageName;
    QTest::newRow("byte without a character, file") << QByteArrayList{noText} << noText << noText;
    QTest::newRow("byte without a character, new file") << QByteArrayList{} << noText << noText;
    QTest::newRow("byte without a character, look-alike file")
        << QByteArrayList{lookAlike} << noText << noText;
}

void TestCoreUtils::nativeFileName()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, expected);
    ByteFolder folder;
    for (const QByteArray &file : files)
        folder.put(file.toStdString(), "x");
    QCOMPARE(QByteArray::fromStdString(NativeFileName(folder.path() + name.toStdString())),
             QByteArray::fromStdString(folder.path()) + expected);
}

namespace {

enum Ending { Done, DiskFull, WritesNothing, Killed };

void killSelf(int)
{
    ::kill(::getpid(), SIGKILL);
}

void stopSelf(int)
{
    ::raise(SIGSTOP);
}

#if defined(__x86_64__)
constexpr uint32_t ThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t ThisArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t ThisArch = 0; // no filter: the rows that need one say the child could not start
#endif

// What a save in a child meets. A seccomp filter makes its file system refuse unnamed files with
// EOPNOTSUPP, as NFS, SMB, FAT and FUSE do, makes every write take no byte, or traps the rename,
// whose signal then stops the child. The file size limit stands for a full disk; its signal may
// kill or stop the child mid-write.
struct SaveConditions
{
    bool unnamed = true;
    bool writesNothing = false;
    bool stopAtRename = false;
    rlim_t sizeLimit = RLIM_INFINITY;
    void (*atSizeLimit)(int) = SIG_IGN;
};

bool filterCalls(const SaveConditions &how)
{
    if (how.unnamed && !how.writesNothing && !how.stopAtRename)
        return true;
    if (ThisArch == 0)
        return false;
    const auto load = [](size_t offset) {
        return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, uint32_t(offset));
    };
    const auto jumpIf = [](uint16_t test, uint32_t value, uint8_t skipIfTrue, uint8_t skipIfFalse) {
        return sock_filter BPF_JUMP(BPF_JMP | test | BPF_K, value, skipIfTrue, skipIfFalse);
    };
    const auto answer = [](uint32_t action) { return sock_filter BPF_STMT(BPF_RET | BPF_K, action); };
    const size_t call = offsetof(seccomp_data, nr);
    // The low half of the flags, the third argument of openat.
    const size_t flags = offsetof(seccomp_data, args) + 2 * sizeof(__u64) +
                         (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? sizeof(__u32) : 0);
    sock_filter code[16];
    size_t n = 0;
    code[n++] = load(offsetof(seccomp_data, arch));
    code[n++] = jumpIf(BPF_JEQ, ThisArch, 1, 0);
    code[n++] = answer(SECCOMP_RET_ALLOW);
    if (!how.unnamed) {
        code[n++] = load(call);
        code[n++] = jumpIf(BPF_JEQ, __NR_openat, 0, 3);
        code[n++] = load(flags);
        code[n++] = jumpIf(BPF_JSET, O_TMPFILE & ~O_DIRECTORY, 0, 1);
        code[n++] = answer(SECCOMP_RET_ERRNO | EOPNOTSUPP);
    }
    if (how.writesNothing) {
        code[n++] = load(call);
        code[n++] = jumpIf(BPF_JEQ, __NR_pwrite64, 0, 1);
        code[n++] = answer(SECCOMP_RET_ERRNO | 0); // the call returns 0 without writing
    }
    if (how.stopAtRename) {
        code[n++] = load(call);
#ifdef __NR_renameat
        code[n++] = jumpIf(BPF_JEQ, __NR_renameat, 1, 0);
#endif
        code[n++] = jumpIf(BPF_JEQ, __NR_renameat2, 0, 1);
        code[n++] = answer(SECCOMP_RET_TRAP);
    }
    code[n++] = answer(SECCOMP_RET_ALLOW);
    const sock_fprog program{static_cast<unsigned short>(n), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The child's exit code: 1 saved, 0 failed, 2 the conditions could not be set. Its umask and
// limit end with it.
pid_t startSave(const std::string &name, const std::string &text, const SaveConditions &how)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, how.atSizeLimit);
        ::signal(SIGSYS, stopSelf);
        ::umask(027);
        const rlimit limit{how.sizeLimit, how.sizeLimit};
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) != 0 || !filterCalls(how) ? 2 : SaveWholeFile(name, text));
    }
    return child;
}

// Ends the children that a failed check left stopped.
class Savers
{
public:
    ~Savers()
    {
        for (pid_t child : children_) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    pid_t start(const std::string &name, const std::string &text, const SaveConditions &how)
    {
        const pid_t child = startSave(name, text, how);
        children_.push_back(child);
        return child;
    }
    // Kills a started save and waits until it is gone, with its locks.
    bool kill(pid_t child)
    {
        children_.erase(std::find(children_.begin(), children_.end(), child));
        int status = 0;
        return ::kill(child, SIGKILL) == 0 && WaitForChild(child, status) && WIFSIGNALED(status);
    }
    // The exit code of a save run to its end; -1 when it could not start, ended otherwise or hung.
    int run(const std::string &name, const std::string &text, const SaveConditions &how = {})
    {
        const pid_t child = startSave(name, text, how);
        int status = 0;
        return WaitForChild(child, status) && WIFEXITED(status) && WEXITSTATUS(status) != 2
                   ? WEXITSTATUS(status)
                   : -1;
    }

private:
    std::vector<pid_t> children_;
};

} // namespace

void TestCoreUtils::saveWholeFile_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("oldMode"); // none: -1
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("expectedMode");
    QTest::addColumn<bool>("unnamed"); // the file system makes unnamed files
    const QByteArray noText("sona\xA1.csv"), longest = QByteArray(251, 'a') + ".csv";
    QTest::newRow("new file") << noText << -1 << int(Done) << 0640 << true;
    QTest::newRow("old file") << noText << 0604 << int(Done) << 0604 << true;
    QTest::newRow("write fails") << noText << 0604 << int(DiskFull) << 0604 << true;
    QTest::newRow("killed mid-write, old file") << noText << 0604 << int(Killed) << 0604 << true;
    QTest::newRow("killed mid-write, new file") << noText << -1 << int(Killed) << 0 << true;
    QTest::newRow("longest name, new file") << longest << -1 << int(Done) << 0640 << true;
    QTest::newRow("longest name, old file") << longest << 0604 << int(Done) << 0604 << true;
    QTest::newRow("no unnamed files, new file") << noText << -1 << int(Done) << 0640 << false;
    QTest::newRow("no unnamed files, old file") << longest << 0604 << int(Done) << 0604 << false;
    QTest::newRow("no unnamed files, write fails") << noText << 0604 << int(DiskFull) << 0604 << false;
    QTest::newRow("no unnamed files, write of no bytes")
        << noText << 0604 << int(WritesNothing) << 0604 << false;
}

// A name that is no text, or as long as the file system takes, is written as it is, and nothing
// is left beside it, whether the save succeeds, fails or is killed.
void TestCoreUtils::saveWholeFile()
{
    QFETCH(QByteArray, name);
    QFETCH(int, oldMode);
    QFETCH(int, ending);
    QFETCH(int, expectedMode);
    QFETCH(bool, unnamed);
    const std::string file = name.toStdString(), old(10000, 'o'), text(20000, 'n');
    ByteFolder folder;
    if (oldMode >= 0) {
        folder.put(file, old, 0600);
        QCOMPARE(::chmod((folder.path() + file).c_str(), mode_t(oldMode)), 0);
    }

    SaveConditions how;
    how.unnamed = unnamed;
    how.writesNothing = ending == WritesNothing;
    if (ending == DiskFull || ending == Killed)
        how.sizeLimit = old.size();
    if (ending == Killed)
        how.atSizeLimit = killSelf;
    const pid_t child = startSave(folder.path() + file, text, how);
    int status = 0;
    QVERIFY2(WaitForChild(child, status), "the save did not end within a minute");
    if (ending == Killed) {
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the save was not killed mid-write");
    } else {
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) != 2, "the save's conditions could not be set");
        QCOMPARE(WEXITSTATUS(status), ending == Done ? 1 : 0);
    }
    const bool kept = oldMode >= 0 || ending == Done;
    QVERIFY2(folder.names() == (kept ? std::set<std::string>{file} : std::set<std::string>{}),
             "a file was left beside the saved one");
    if (!kept)
        return;
    QVERIFY2(folder.get(file) == (ending == Done ? text : old), "the file holds neither text whole");
    struct stat info;
    QCOMPARE(::stat((folder.path() + file).c_str(), &info), 0);
    QCOMPARE(int(info.st_mode & 07777), expectedMode);
}

void TestCoreUtils::saveRemovesOnlyLeftovers_data()
{
    QTest::addColumn<bool>("unnamed"); // the file system makes unnamed files
    QTest::newRow("unnamed file, stopped between naming and rename") << true;
    QTest::newRow("no unnamed files, stopped mid-write") << false;
}

// A save leaves alone the short-named file of a save that runs, here one stopped, and removes it
// once that save is killed; a file of a name no save gives stays.
void TestCoreUtils::saveRemovesOnlyLeftovers()
{
    QFETCH(bool, unnamed);
    ByteFolder folder;
    const std::string ini = "tuvilo_2.ini", name = folder.path() + ini, other = ".tuvila-notes";
    folder.put(ini, std::string(10000, 'o'));
    folder.put(other, "kept");
    SaveConditions stopping;
    stopping.unnamed = unnamed;
    stopping.stopAtRename = unnamed;
    if (!unnamed) {
        stopping.sizeLimit = 5000;
        stopping.atSizeLimit = stopSelf;
    }
    Savers savers;
    const pid_t running = savers.start(name, std::string(20000, 'r'), stopping);
    int status = 0;
    QVERIFY2(WaitForChild(running, status, WUNTRACED) && WIFSTOPPED(status), "the first save did not stop");
    const std::set<std::string> withRunning = folder.names();
    QCOMPARE(withRunning.size(), size_t(3));

    SaveConditions plain;
    plain.unnamed = unnamed;
    QCOMPARE(savers.run(name, "second", plain), 1);
    QVERIFY2(folder.names() == withRunning, "the file of a running save was removed");
    QCOMPARE(folder.get(ini), std::string("second"));

    QVERIFY(savers.kill(running));
    QCOMPARE(savers.run(name, "third", plain), 1);
    QVERIFY2(folder.names() == (std::set<std::string>{ini, other}), "the killed save's file was left");
    QCOMPARE(folder.get(ini), std::string("third"));
}

namespace {

constexpr uid_t Nobody = 65534;
constexpr gid_t Nogroup = 65534;

// The ACL in its short text form; empty where the file system keeps none.
QByteArray aclText(const std::string &name, acl_type_t type = ACL_TYPE_ACCESS)
{
    const acl_t acl = ::acl_get_file(name.c_str(), type);
    if (!acl)
        return {};
    char *text = ::acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE);
    const QByteArray result(text);
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

bool setAcl(const std::string &name, const QByteArray &text, acl_type_t type)
{
    const acl_t acl = ::acl_from_text(text.constData());
    const bool ok = acl && ::acl_set_file(name.c_str(), type, acl) == 0;
    ::acl_free(acl);
    return ok;
}

} // namespace

void TestCoreUtils::saveKeepsRights_data()
{
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("acl");           // the file's; none: empty
    QTest::addColumn<QByteArray>("folderDefault"); // the folder's default ACL; none: empty
    QTest::addColumn<uint>("saver");               // the user who saves, a member of the file's group
    QTest::addColumn<uint>("expectedOwner");
    const uint self = ::geteuid(), group = ::getegid();
    const QByteArray namedUser("u::rw-,u:65534:rw-,g::r--,m::rw-,o::---");
    QTest::newRow("another user's file")
        << Nobody << Nogroup << 0600 << QByteArray() << QByteArray() << 0u << Nobody;
    QTest::newRow("group's file, set-gid")
        << 0u << Nogroup << 02770 << QByteArray() << QByteArray() << 0u << 0u;
    QTest::newRow("access ACL") << self << group << 0660 << namedUser << QByteArray() << self << self;
    QTest::newRow("folder's default ACL, file without")
        << self << group << 0640 << QByteArray() << QByteArray("u::rwx,u:65534:rwx,g::r-x,m::rwx,o::---")
        << self << self;
    QTest::newRow("owner not the saver's to keep, group the saver's")
        << 0u << 100u << 0666 << QByteArray() << QByteArray() << Nobody << Nobody;
}

// A replaced file keeps its owner, group, mode bits and access ACL, as far as the saver may set
// them; what the saver may not set does not fail the save. The save runs in a child that takes
// the saver's user.
void TestCoreUtils::saveKeepsRights()
{
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(int, mode);
    QFETCH(QByteArray, acl);
    QFETCH(QByteArray, folderDefault);
    QFETCH(uint, saver);
    QFETCH(uint, expectedOwner);
    if (::geteuid() != 0 && (owner != ::geteuid() || saver != ::geteuid()))
        QSKIP("only root gives files to other users");
    ByteFolder folder;
    const std::string name = folder.path() + "tuvilo_2.ini";
    folder.put("tuvilo_2.ini", "[A]\r\nx=1\r\n", 0600);
    QCOMPARE(::chown(name.c_str(), owner, group), 0);
    QCOMPARE(::chmod(name.c_str(), mode_t(mode)), 0);
    QCOMPARE(::chmod(folder.path().c_str(), 0777), 0);
    if (!acl.isEmpty() && !setAcl(name, acl, ACL_TYPE_ACCESS))
        QSKIP("the file system keeps no ACLs");
    if (!folderDefault.isEmpty() && !setAcl(folder.path(), folderDefault, ACL_TYPE_DEFAULT))
        QSKIP("the file system keeps no ACLs");
    struct stat before;
    QCOMPARE(::stat(name.c_str(), &before), 0);
    const QByteArray aclBefore = aclText(name);

    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {group};
        const bool asSaver =
            saver == ::geteuid() || (::setgroups(1, groups) == 0 && ::setresgid(saver, saver, saver) == 0 &&
                                     ::setresuid(saver, saver, saver) == 0);
        ::_exit(!asSaver ? 2 : SaveWholeFile(name, "[A]\r\nx=2\r\n"));
    }
    int status = 0;
    QVERIFY2(WaitForChild(child, status), "the save did not end within a minute");
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) != 2, "the child could not take the saver's user");
    QCOMPARE(WEXITSTATUS(status), 1);
    QCOMPARE(folder.get("tuvilo_2.ini"), std::string("[A]\r\nx=2\r\n"));
    struct stat after;
    QCOMPARE(::stat(name.c_str(), &after), 0);
    QCOMPARE(uint(after.st_uid), expectedOwner);
    QCOMPARE(uint(after.st_gid), group);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(aclText(name), aclBefore);
}

void TestCoreUtils::loadPackageRefusesNonLibrary()
{
    QTemporaryDir dir;
    QFile fake(dir.filePath("Fake_2.bpl"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("this is not a library\n");
    fake.close();
    const std::string name = QFile::encodeName(fake.fileName()).toStdString();

    for (const std::string &file : {name, name + ".missing"}) {
        try {
            LoadPackage(file);
            QFAIL("a non-library was loaded");
        } catch (const EPackageError &e) {
            QVERIFY2(e.Message().find("Fake_2.bpl") != std::string::npos, e.what());
        }
        QCOMPARE(LoadLibrary(file), nullptr);
    }
    UnloadPackage(nullptr);
    FreeLibrary(nullptr);
}

// A copy of the C math library stands in for a package, named in another case.
void TestCoreUtils::loadLibraryAndExports()
{
    Dl_info info{};
    QVERIFY(dladdr(dlsym(RTLD_DEFAULT, "cos"), &info) && info.dli_fname);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QFile::decodeName(info.dli_fname), dir.filePath("Math_2.bpl")));

    const std::string name = QFile::encodeName(dir.path()).toStdString() + "\\MATH_2.BPL";
    HMODULE package = LoadPackage(name);
    QVERIFY(package);
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(package, "cos"));
    QVERIFY(cosine);
    QCOMPARE(cosine(0.0), 1.0);
    QCOMPARE(GetProcAddress(package, "no_such_export"), nullptr);
    QCOMPARE(GetProcAddress(nullptr, "cos"), nullptr);
    UnloadPackage(package);

    HMODULE library = LoadLibrary(name);
    QVERIFY(library);
    QVERIFY(GetProcAddress(library, "sin"));
    FreeLibrary(library);
}

QTEST_GUILESS_MAIN(TestCoreUtils)
#include "tst_coreutils.moc"
