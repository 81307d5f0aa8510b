#include "Application.h"
#include "Exceptions.h"
#include "Modules.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <climits>
#include <cmath>
#include <csignal>
#include <dlfcn.h>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) != 0 ? 2 : RewriteInPlace(name, std::string(20000, 'n')));
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) != 2, "the size limit could not be set");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll() == old, "the old text was overwritten in part");
    QCOMPARE(WEXITSTATUS(status), 0); // reported as failed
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
