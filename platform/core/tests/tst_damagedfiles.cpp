// Files of a damaged installation: a library cut short, an empty file, a FIFO or a folder in
// place of a package or a settings file. None may crash or block the program; each reads as
// missing.
#include "Exceptions.h"
#include "Modules.h"
#include "TIniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// The C math library stands in for a package: a real shared library of this machine.
QByteArray sampleLibrary()
{
    Dl_info info{};
    if (!dladdr(dlsym(RTLD_DEFAULT, "cos"), &info) || !info.dli_fname)
        return {};
    QFile file(QFile::decodeName(info.dli_fname));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string fileName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class TestDamagedFiles : public QObject
{
    Q_OBJECT
    QByteArray library_;

    // Makes the damaged file `kind` at `path`: "fifo", "folder", "link to fifo", or the first
    // `bytes` of the sample library, possibly with a changed header.
    bool make(const QString &path, const QString &kind, qsizetype bytes = 0)
    {
        const QByteArray name = QFile::encodeName(path);
        if (kind == "fifo")
            return mkfifo(name.constData(), 0644) == 0;
        if (kind == "folder")
            return QDir().mkdir(path);
        if (kind == "link to fifo")
            return mkfifo((name + ".fifo").constData(), 0644) == 0 && QFile::link(path + ".fifo", path);
        QByteArray content = library_.left(bytes);
        if (kind == "other machine")
            content[18] = char(content[18] ^ 0x7f); // e_machine
        if (kind == "executable")
            content[16] = 2; // e_type ET_EXEC
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private slots:
    void initTestCase()
    {
        library_ = sampleLibrary();
        QVERIFY(library_.size() > 4096);
    }

    void packages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("loads");

        const qsizetype whole = library_.size();
        QTest::newRow("whole library") << "file" << whole << true;
        for (int percent : {1, 10, 30, 50, 70, 90, 99})
            QTest::addRow("cut to %d %%", percent) << "file" << whole * percent / 100 << false;
        QTest::newRow("one byte short") << "file" << whole - 1 << false;
        QTest::newRow("headers only") << "file" << qsizetype(1024) << false;
        QTest::newRow("empty") << "file" << qsizetype(0) << false;
        QTest::newRow("other machine") << "other machine" << whole << false;
        QTest::newRow("executable") << "executable" << whole << false;
        QTest::newRow("fifo") << "fifo" << qsizetype(0) << false;
        QTest::newRow("link to fifo") << "link to fifo" << qsizetype(0) << false;
        QTest::newRow("folder") << "folder" << qsizetype(0) << false;
    }

    // Refused before the loader maps it: no SIGBUS from a page past the end, no open that
    // waits for a writer. A whole library still loads.
    void packages()
    {
        QFETCH(QString, kind);
        QFETCH(qsizetype, bytes);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        const QString path = dir.filePath("Game_2.bpl");
        QVERIFY(make(path, kind, bytes));

        HMODULE package = nullptr;
        try {
            package = LoadPackage(fileName(path));
        } catch (const EPackageError &e) {
            QVERIFY2(e.Message().find("Game_2.bpl") != std::string::npos, e.what());
        }
        QCOMPARE(package != nullptr, loads);
        if (package)
            QVERIFY(GetProcAddress(package, "cos"));
        UnloadPackage(package);
        HMODULE library = LoadLibrary(fileName(path));
        QCOMPARE(library != nullptr, loads);
        FreeLibrary(library);
    }

    void settingsFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to fifo") << "link to fifo";
        QTest::newRow("folder") << "folder";
    }

    // Anything but a regular file reads as a missing one, and writing to it fails at once.
    void settingsFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("tuvilo_2.ini");
        QVERIFY(make(path, kind));
        TIniFile ini(fileName(path));
        QCOMPARE(ini.ReadString("Common", "Language", "EW"), std::string("EW"));
        QCOMPARE(ini.ReadInteger("MathCal", "MaxNumber", 10), 10);
        QVERIFY(!ini.SectionExists("Common"));
        QVERIFY(!ini.ValueExists("Common", "Language"));
        QVERIFY_THROWS_EXCEPTION(EIniFileException, ini.WriteString("Common", "Language", "UK"));
        QCOMPARE(ini.ReadString("Common", "Language", "EW"), std::string("EW"));
    }
};

QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "tst_damagedfiles.moc"
