// The two built packages loaded as the shell loads them, with a real agent character: their
// exports, one word played through, and many openings and closings in one process.
#include "Application.h"
#include "GameHost.h"
#include "Modules.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TIniFile.h"
#include "TMSAgent.h"
#include "TestHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <malloc.h>
#include <memory>
#include <unistd.h>

namespace {

struct Package
{
    const char *name;
    const char *wordSection;
    int pictures;
    QSize glyph;
    HMODULE module = nullptr;
    FillButtonFn fillButton = nullptr;
    OpenPackFormFn openPackForm = nullptr;
    StartupFn startup = nullptr;
    ClosePackFormFn closePackForm = nullptr;
};

QString binDir()
{
    return QString::fromLocal8Bit(qgetenv("TUVILA_BIN_DIR"));
}

// Memory in use, not memory the allocator keeps cached for reuse: trim first, or the figure
// depends on how the threads happened to interleave.
long residentKilobytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the program holds on the heap: a leak shows here, the allocator's caching does not.
long heapKilobytes()
{
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

bool mapped(const char *file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(file);
}

} // namespace

class PackagesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportsAndButton_data();
    void exportsAndButton();
    void playOneWord_data();
    void playOneWord();
    void repeatedOpenAndClose();

private:
    Package &package(const QByteArray &name);
    QWidget *open(Package &p);
    void close(Package &p);
    void type(QWidget *window, const QString &text);

    QTemporaryDir folder_;
    QStringList messages_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TMSAgent> agent_;
    TAgentCharacter *character_ = nullptr;
    Package packages_[2] = {{"Banera_2", "Flags", 36, {36, 37}}, {"Zoopa_2", "Anim", 120, {70, 58}}};
};

void PackagesTest::initTestCase()
{
    if (binDir().isEmpty())
        QSKIP("TUVILA_BIN_DIR is not set");
    QVERIFY(folder_.isValid());
    // Every picture gets the same short word, so any picture can be typed.
    const std::string dir = folder_.path().toStdString() + "/";
    for (Package &p : packages_) {
        for (int n = 1; n <= p.pictures; ++n)
            TIniFile(dir + "labels_EW.ini")
                .WriteString(p.wordSection, std::to_string(n), p.name[0] == 'B' ? "Aa" : "aa");
    }

    SetShowMessageHook([this](const std::string &text) { messages_ << QString::fromStdString(text); });
    TMSAgent::SetTimeScale(0.02);
    TMSAgent::SetAudioEnabled(false);
    TMSAgent::SetCharacterFolder(binDir().toStdString() + "/chars/");
    host_ = std::make_unique<TestHost>();
    agent_ = std::make_unique<TMSAgent>();
    // The shell's request-complete handler: the awaited request lowers AgentBusy.
    agent_->OnRequestComplete = [this](QObject *, int requestId, int) {
        if (requestId == host_->AwaitedRequestId)
            host_->AgentBusy = false;
    };
    agent_->SetConnected(true);
    QCOMPARE(agent_->Characters()->Load("peedy", "peedy.acs"), 0);
    character_ = agent_->Characters()->Character(0);

    for (Package &p : packages_) {
        const std::string file = binDir().toStdString() + "/" + p.name + ".bpl";
        p.module = LoadPackage(file);
        p.fillButton = reinterpret_cast<FillButtonFn>(GetProcAddress(p.module, "_FillButton"));
        p.openPackForm = reinterpret_cast<OpenPackFormFn>(GetProcAddress(p.module, "_OpenPackForm"));
        p.startup = reinterpret_cast<StartupFn>(GetProcAddress(p.module, "_Startup"));
        p.closePackForm = reinterpret_cast<ClosePackFormFn>(GetProcAddress(p.module, "_ClosePackForm"));
    }
}

void PackagesTest::cleanupTestCase()
{
    if (agent_)
        agent_->Characters()->Unload(character_);
    for (Package &p : packages_)
        UnloadPackage(p.module);
    // Nothing of a package may keep it mapped after it is unloaded.
    for (Package &p : packages_)
        QVERIFY2(!mapped((std::string(p.name) + ".bpl").c_str()), p.name);
    agent_.reset();
    host_.reset();
    SetShowMessageHook(nullptr);
}

Package &PackagesTest::package(const QByteArray &name)
{
    return name == packages_[0].name ? packages_[0] : packages_[1];
}

QWidget *PackagesTest::open(Package &p)
{
    QWidget *window = p.openPackForm(host_.get(), character_, folder_.path().toStdString() + "/");
    p.startup(character_);
    return window;
}

// The shell's close handshake, without its one-second sleep.
void PackagesTest::close(Package &p)
{
    p.closePackForm();
    QTRY_COMPARE(host_->Tag, int(IGameHost::GameClosedTag));
    host_->Tag = IGameHost::ShellReadyTag;
}

void PackagesTest::type(QWidget *window, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(window, &event);
    }
}

void PackagesTest::exportsAndButton_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("Banera_2") << QByteArray("Banera_2");
    QTest::newRow("Zoopa_2") << QByteArray("Zoopa_2");
}

void PackagesTest::exportsAndButton()
{
    QFETCH(QByteArray, name);
    Package &p = package(name);
    QVERIFY(p.fillButton && p.openPackForm && p.startup && p.closePackForm);
    QVERIFY(GetProcAddress(p.module, "_FMathForm"));

    char agentName[AgentNameBufferSize];
    char hint[HintBufferSize];
    char intro[IntroBufferSize];
    QPixmap glyph;
    QVERIFY(p.fillButton(agentName, hint, intro, &glyph));
    QCOMPARE(QByteArray(agentName), QByteArray("Peedy"));
    QVERIFY(QByteArray(hint).endsWith("m\xF5istatamine"));
    QVERIFY(QByteArray(intro).startsWith("Otsi "));
    QCOMPARE(glyph.size(), p.glyph);
}

void PackagesTest::playOneWord_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("Banera_2") << QByteArray("Banera_2") << true;
    QTest::newRow("Zoopa_2") << QByteArray("Zoopa_2") << true;
    QTest::newRow("Banera_2 without a character") << QByteArray("Banera_2") << false;
}

// The package's own pictures and the shell's completion handling: the word is typed, praised,
// and the next picture follows once the praise has been spoken. A character that is not
// loaded speaks nothing, so there is nothing to wait for.
void PackagesTest::playOneWord()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, loaded);
    Package &p = package(name);
    TAgentCharacter notLoaded;
    TAgentCharacter *character = loaded ? character_ : &notLoaded;
    QWidget *window = p.openPackForm(host_.get(), character, folder_.path().toStdString() + "/");
    p.startup(character);
    QVERIFY(messages_.isEmpty());
    auto *word = window->findChild<QLabel *>();
    QVERIFY(word);
    const int requests = character_->CurrentRequestId();
    const QString whole = QString::fromLatin1(name == "Banera_2" ? "Aa" : "aa");
    type(window, QStringLiteral("a"));
    QTRY_COMPARE(word->text(), whole.left(1));
    type(window, QStringLiteral("a"));
    if (loaded) {
        QTRY_COMPARE(word->text(), whole);
        QTRY_VERIFY(host_->AgentBusy);
        QTRY_VERIFY_WITH_TIMEOUT(!host_->AgentBusy, 10000); // the praise was spoken
    }
    // The word goes only with its picture, which drops keys typed before it: the next picture
    // is on show once the label is empty.
    QTRY_COMPARE(word->text(), QString());
    type(window, QStringLiteral("a"));
    QTRY_COMPARE(word->text(), whole.left(1));
    QVERIFY(!host_->AgentBusy);
    QCOMPARE(character_->CurrentRequestId() > requests, loaded);
    close(p);
}

// Opening and closing the two games in turn must leave no thread, window or memory behind.
void PackagesTest::repeatedOpenAndClose()
{
    auto cycle = [this](int times) {
        for (int i = 0; i < times; ++i) {
            Package &p = packages_[i % 2];
            open(p);
            QTest::qWait(20);
            close(p);
            if (QTest::currentTestFailed())
                return;
        }
    };
    cycle(10); // caches of fonts, pictures and the agent settle
    QTest::qWait(200);
    const int threads = threadCount();
    const int windows = QApplication::topLevelWidgets().size();
    const long before = residentKilobytes();
    const long heapBefore = heapKilobytes();
    cycle(50);
    QTest::qWait(200);
    const long after = residentKilobytes();
    const long heapAfter = heapKilobytes();
    qInfo("50 openings: resident memory %ld kB -> %ld kB (%+ld kB), heap in use %ld kB -> %ld kB (%+ld kB), "
          "threads %d -> %d, windows %d -> %d",
          before, after, after - before, heapBefore, heapAfter, heapAfter - heapBefore, threads, threadCount(),
          windows, int(QApplication::topLevelWidgets().size()));
    QVERIFY(messages_.isEmpty());
    QVERIFY(threadCount() <= threads); // idle pool threads may even have expired meanwhile
    QCOMPARE(int(QApplication::topLevelWidgets().size()), windows);
    // Resident memory still grows over the first hundred or so openings, by pages of the thread
    // stacks the C library keeps for reuse (each worker is a new thread) and how much of it
    // depends on the machine's load; what the program holds on the heap must not grow.
    QVERIFY2(heapAfter - heapBefore < 4096, "heap in use grew by more than 4 MB");
}

QTEST_MAIN(PackagesTest)
#include "tst_packages.moc"
