// The agent's sound: recordings are checked before they are played, a damaged one never blocks
// the program on a real output (a private PulseAudio server with a null sink), a stream that runs
// dry plays on to the recording's end, and a phrase without a recording is spoken by the speech
// engine for as long as its voice lasts.
#include "PulseSandbox.h"
#include "SpeechEngine.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TMSAgent.h"
#include "TestHome.h"
#include "VoiceSink.h"
#include "WavInfo.h"

#include <QApplication>
#include <QAudioFormat>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int Interrupted = TMSAgent::RequestInterrupted;

// A 16-bit mono tone at 22050 Hz: 44100 bytes of samples a second.
QByteArray toneSamples(int milliseconds)
{
    QByteArray samples(22050 * 2 * milliseconds / 1000, '\0');
    for (int i = 0; i < samples.size() / 2; ++i)
        qToLittleEndian<qint16>(i % 50 < 25 ? 8000 : -8000, samples.data() + 2 * i);
    return samples;
}

// One second of the tone: 44100 bytes of samples after a 44-byte header.
QByteArray toneWav(int milliseconds = 1000)
{
    return MakeWav(toneSamples(milliseconds), 22050);
}

QByteArray patched(QByteArray wav, int offset, quint32 value, int bytes)
{
    char b[4];
    qToLittleEndian(value, b);
    wav.replace(offset, bytes, QByteArray(b, bytes));
    return wav;
}

// Fails the test with a message when the GUI thread stops answering; the blocked call itself
// would never return to let a check run.
class GuiWatchdog
{
public:
    explicit GuiWatchdog(int limitMs) : limitMs_(limitMs)
    {
        beat_ = QDateTime::currentMSecsSinceEpoch();
        QObject::connect(&timer_, &QTimer::timeout, [this] { beat_ = QDateTime::currentMSecsSinceEpoch(); });
        timer_.start(50);
        watcher_ = std::thread([this] {
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (QDateTime::currentMSecsSinceEpoch() - beat_ > limitMs_)
                    qFatal("the GUI thread has not handled a message for %d s: sound output blocks it",
                           limitMs_ / 1000);
            }
        });
    }
    ~GuiWatchdog()
    {
        done_ = true;
        watcher_.join();
    }

private:
    int limitMs_;
    QTimer timer_;
    std::atomic<qint64> beat_{0};
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

// Stands in for espeak-ng: the test says when a voice is ready and how long it lasts.
class FakeSpeechEngine : public SpeechEngine
{
public:
    void SetReadyHandler(ReadyHandler handler) override { ready = std::move(handler); }
    void Request(int token, const QString &) override { requested.append(token); }
    void Cancel(int token) override { cancelled.append(token); }

    ReadyHandler ready;
    QList<int> requested;
    QList<int> cancelled;
};

QStringList sinkInputs()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    pactl.waitForFinished(60000);
    return QString::fromUtf8(pactl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Waits by the clock, not by a count of loop steps that each may take long on a loaded machine.
bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 60000);
}

// The server's streams as `pactl subscribe` reports them, read as the events come: a stream
// shorter than any poll is seen too, and no pactl runs in a loop while a stream plays.
class StreamEvents
{
public:
    StreamEvents()
    {
        QObject::connect(&subscribe_, &QProcess::readyReadStandardOutput, &subscribe_, [this] { read(); });
        subscribe_.start(QStringLiteral("pactl"), {QStringLiteral("subscribe")});
    }
    ~StreamEvents()
    {
        subscribe_.kill();
        subscribe_.waitForFinished();
    }

    // pactl subscribes only after it has connected: the events of a client that comes and goes
    // show when they reach it.
    bool Listening()
    {
        const QDeadlineTimer deadline(60000);
        while (!heard_ && !deadline.hasExpired()) {
            sinkInputs();
            QTest::qWaitFor([this] { return heard_; }, 1000);
        }
        return heard_;
    }
    // Streams opened since listening began; closed ones of earlier tests do not count.
    int Opened() const { return opened_.size(); }
    bool AllClosed() const
    {
        return std::all_of(opened_.begin(), opened_.end(),
                           [this](const QByteArray &id) { return closed_.contains(id); });
    }

private:
    // "Event 'new' on sink-input #3"
    void read()
    {
        while (subscribe_.canReadLine()) {
            const QByteArray line = subscribe_.readLine().trimmed();
            heard_ = true;
            const QByteArray id = line.mid(line.lastIndexOf('#') + 1);
            if (!line.contains("on sink-input"))
                continue;
            if (line.contains("'new'"))
                opened_.append(id);
            else if (line.contains("'remove'"))
                closed_.insert(id);
        }
    }

    QProcess subscribe_;
    bool heard_ = false;
    QList<QByteArray> opened_;
    QSet<QByteArray> closed_;
};

// Hands the tone over as the test allows. Held back, it gives nothing and is not at its end, as a
// feed of a program starved of processor time: the sink runs dry.
class ToneFeed : public QIODevice
{
public:
    ToneFeed(int milliseconds, int holdAtMs) : samples_(toneSamples(milliseconds))
    {
        holdAt_ = holdAtMs < 0 ? samples_.size() : toneSamples(holdAtMs).size();
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    void Release()
    {
        holdAt_ = samples_.size();
        emit readyRead();
    }
    qint64 Given() const { return given_; }
    qint64 Size() const { return samples_.size(); }
    int DryReads() const { return dryReads_; }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return given_ == samples_.size(); }
    qint64 bytesAvailable() const override { return holdAt_ - given_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, holdAt_ - given_);
        if (n <= 0 && !atEnd())
            ++dryReads_;
        if (n <= 0)
            return 0;
        memcpy(data, samples_.constData() + given_, n);
        given_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray samples_;
    qint64 holdAt_ = 0;
    qint64 given_ = 0;
    int dryReads_ = 0;
};

} // namespace

class TestAgentSound : public QObject
{
    Q_OBJECT
public:
    explicit TestAgentSound(const PulseSandbox &pulse) : pulse_(pulse) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void recordingChecked_data();
    void recordingChecked();
    void damagedRecordingNeverBlocks_data();
    void damagedRecordingNeverBlocks();
    void recordingHeardOnTheOutput_data();
    void recordingHeardOnTheOutput();
    void sinkPlaysItsFeedToTheEnd_data();
    void sinkPlaysItsFeedToTheEnd();
    void synthesisedVoiceKeepsThePhrase();
    void endedPhraseCancelsSynthesis_data();
    void endedPhraseCancelsSynthesis();

private:
    void needSound();
    TAgentCharacter *loadCharacter();
    TAgentCharacter *loadWithFakeEngine();
    QString write(const QString &name, const QByteArray &bytes);

    const PulseSandbox &pulse_;
    QTemporaryDir dir_;
    std::unique_ptr<TMSAgent> agent_;
    QList<QPair<int, int>> done_; // id, status
    FakeSpeechEngine *engine_ = nullptr;
};

void TestAgentSound::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(QDir().mkpath(dir_.filePath("chars")));
    QVERIFY(QFile::copy(QStringLiteral(CHARS_SOURCE_DIR "/peedy.acs"), dir_.filePath("chars/peedy.acs")));
    TMSAgent::SetCharacterFolder(dir_.filePath("chars").toStdString());
}

// The sound server, Qt's sound client and pactl are all set up to keep out of a user's home; the
// test's own home shows whether they did.
void TestAgentSound::cleanupTestCase()
{
    const QStringList left = QDir::home().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable("written into the home folder: " + left.join(", ")));
}

void TestAgentSound::init()
{
    done_.clear();
    engine_ = nullptr;
    TMSAgent::SetTimeScale(0.05);
    TMSAgent::SetAudioEnabled(true);
    TMSAgent::SetSpeechEngineFactory({});
}

void TestAgentSound::cleanup()
{
    agent_.reset();
    TMSAgent::SetSpeechEngineFactory({});
}

void TestAgentSound::needSound()
{
    if (!pulse_.Running())
        QSKIP(qPrintable(QStringLiteral("no sound device for this test: ") + pulse_.Problem()));
}

TAgentCharacter *TestAgentSound::loadCharacter()
{
    agent_ = std::make_unique<TMSAgent>();
    agent_->OnRequestComplete = [this](QObject *, int id, int status) { done_.append({id, status}); };
    agent_->SetConnected(true);
    if (agent_->Characters()->Load("peedy", "peedy.acs") != 0)
        return nullptr;
    return agent_->Characters()->Character(0);
}

// Silent, so that only the engine's word counts; the engine is made at the first phrase.
TAgentCharacter *TestAgentSound::loadWithFakeEngine()
{
    TMSAgent::SetAudioEnabled(false);
    TMSAgent::SetSpeechEngineFactory([this] {
        auto engine = std::make_unique<FakeSpeechEngine>();
        engine_ = engine.get();
        return engine;
    });
    return loadCharacter();
}

QString TestAgentSound::write(const QString &name, const QByteArray &bytes)
{
    const QString file = dir_.filePath(name);
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return file;
}

// The check itself, file by file; a FIFO or a folder must not even be opened for reading.
void TestAgentSound::recordingChecked_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "fifo", "folder": that kind of file instead
    QTest::addColumn<int>("durationMs");   // -1: not to be trusted, treated as missing
    const QByteArray tone = toneWav();
    QTest::newRow("whole") << tone << 1000;
    QTest::newRow("cut by 1000 bytes") << tone.left(tone.size() - 1000) << (44100 - 1000) * 1000 / 44100;
    QTest::newRow("cut inside a frame") << tone.left(44 + 4411) << 100;
    QTest::newRow("cut inside the header") << tone.left(30) << -1;
    QTest::newRow("header only") << tone.left(44) << -1;
    QTest::newRow("data size 0xFFFFFFF0") << patched(tone, 40, 0xFFFFFFF0u, 4) << 1000;
    QTest::newRow("byte rate 1") << patched(tone, 28, 1, 4) << -1;
    QTest::newRow("byte rate doubled") << patched(tone, 28, 88200, 4) << -1;
    QTest::newRow("block size 3") << patched(tone, 32, 3, 2) << -1;
    QTest::newRow("no channels") << patched(tone, 22, 0, 2) << -1;
    QTest::newRow("sample rate 0") << patched(patched(tone, 24, 0, 4), 28, 0, 4) << -1;
    QTest::newRow("float samples") << patched(tone, 20, 3, 2) << -1;
    QTest::newRow("24-bit") << patched(patched(patched(tone, 34, 24, 2), 32, 3, 2), 28, 66150, 4) << -1;
    QTest::newRow("format chunk too short") << patched(tone, 16, 8, 4) << -1;
    QTest::newRow("garbage") << QByteArray(5000, '\x7f') << -1;
    QTest::newRow("fifo") << QByteArray("fifo") << -1;
    QTest::newRow("folder") << QByteArray("folder") << -1;
}

void TestAgentSound::recordingChecked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, durationMs);
    const QString file = dir_.filePath(QStringLiteral("checked-%1.wav").arg(QTest::currentDataTag()));
    QFile::remove(file);
    if (bytes == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    else if (bytes == "folder")
        QVERIFY(QDir().mkpath(file));
    else
        write(QFileInfo(file).fileName(), bytes);
    const WavInfo info = WavInfo::Read(file);
    QCOMPARE(info.valid ? info.durationMs : -1, durationMs);
    WavInfo read;
    const QByteArray samples = WavInfo::ReadSamples(file, &read);
    QCOMPARE(read.valid, info.valid);
    QCOMPARE(samples.size(), info.valid ? info.dataBytes : 0);
    if (info.valid)
        QCOMPARE(samples.size() % (info.channels * info.bitsPerSample / 8), 0);
}

// Qt's cached sound effect froze the GUI thread for good when a cut recording was followed by
// the next one, and a byte rate of 1 made a phrase last for hours.
void TestAgentSound::damagedRecordingNeverBlocks_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("greeting cut by 1000 bytes") << QStringLiteral("cut");
    QTest::newRow("length 0xFFFFFFF0") << QStringLiteral("length");
    QTest::newRow("byte rate 1") << QStringLiteral("rate");
}

void TestAgentSound::damagedRecordingNeverBlocks()
{
    needSound();
    QFETCH(QString, damage);
    QFile greeting(qEnvironmentVariable("TUVILA_BIN_DIR") + "/Agent/13.wav");
    QVERIFY2(greeting.open(QIODevice::ReadOnly), "the built recordings are needed");
    const QByteArray good = greeting.readAll();
    QByteArray bad = good;
    if (damage == "cut")
        bad.chop(1000);
    else if (damage == "length")
        bad = patched(bad, 4, 0xFFFFFFF0u, 4);
    else
        bad = patched(bad, 28, 1, 4);
    const QString badFile = write("damaged.wav", bad);
    const QString goodFile = write("good.wav", good);

    GuiWatchdog watchdog(20000);
    TAgentCharacter *character = loadCharacter();
    QVERIFY(character);
    character->Show();
    for (const QString &file : {badFile, goodFile, badFile, goodFile, badFile})
        character->Speak("Tere, kas hakkame mängima?", file.toStdString());
    character->Stop(character->CurrentRequestId() - 1); // a stop in the middle, too
    QTRY_COMPARE_WITH_TIMEOUT(done_.size(), 6, 30000);
    QCOMPARE(done_.last().first, character->CurrentRequestId());
    character->StopAll();
    agent_->Characters()->Unload(character);
}

void TestAgentSound::recordingHeardOnTheOutput_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("phrase stopped") << true;
    QTest::newRow("phrase ended on time") << false;
}

// The null sink gets a stream while a recording plays, and loses it when the phrase is stopped.
// A phrase that ends on time leaves the rest of its recording to be heard: the stream began a
// little after the phrase, and a busy machine may have held it up since.
void TestAgentSound::recordingHeardOnTheOutput()
{
    needSound();
    QFETCH(bool, stopped);
    TMSAgent::SetTimeScale(stopped ? 1.0 : 0.01); // else the phrase is over in 0.2 s
    const QString file = write("long.wav", toneWav(20000));
    StreamEvents streams;
    QVERIFY2(streams.Listening(), "pactl subscribe reports the sound server's events");
    TAgentCharacter *character = loadCharacter();
    QVERIFY(character);
    QVERIFY2(sinkInputs().isEmpty(), qPrintable(sinkInputs().join('\n')));
    character->Speak("Tere", file.toStdString());
    QVERIFY2(waitFor([&] { return streams.Opened() == 1; }), "a recording is played on the output");
    if (stopped) {
        character->StopAll();
        QVERIFY2(waitFor([&] { return streams.AllClosed(); }), "a stopped phrase stops its sound");
    } else {
        QVERIFY2(waitFor([&] { return done_.size() == 1; }), "the phrase ends");
        QVERIFY2(sinkInputs().size() == 1, "the recording plays on after its phrase");
    }
}

// A stream that runs dry is not at its end: the sink reads on as soon as the feed has more, to
// the last byte, and only then gives the stream back.
void TestAgentSound::sinkPlaysItsFeedToTheEnd_data()
{
    QTest::addColumn<int>("holdAtMs"); // -1: never held back
    QTest::newRow("uninterrupted") << -1;
    QTest::newRow("runs dry at the start") << 0;
    QTest::newRow("runs dry midway") << 400;
}

void TestAgentSound::sinkPlaysItsFeedToTheEnd()
{
    needSound();
    QFETCH(int, holdAtMs);
    StreamEvents streams;
    QVERIFY2(streams.Listening(), "pactl subscribe reports the sound server's events");
    ToneFeed feed(1000, holdAtMs);
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    VoiceSink sink;
    sink.playFeed(&feed, format);
    if (holdAtMs >= 0) {
        QVERIFY2(waitFor([&] { return feed.DryReads() > 0; }), "the sink asks a held-back feed for more");
        feed.Release();
    }
    QVERIFY2(waitFor([&] { return feed.atEnd(); }),
             qPrintable(QStringLiteral("the sink read %1 of %2 bytes").arg(feed.Given()).arg(feed.Size())));
    QVERIFY2(waitFor([&] { return streams.Opened() == 1 && streams.AllClosed(); }),
             "the stream is given back once played");
}

// A phrase without a recording lasts as long as its synthesised voice, however short its text.
void TestAgentSound::synthesisedVoiceKeepsThePhrase()
{
    TMSAgent::SetTimeScale(0.1); // the text alone would end in about 0.15 s
    TAgentCharacter *character = loadWithFakeEngine();
    QVERIFY(character);

    character->Speak("Tere", "");
    const int shortPhrase = character->CurrentRequestId();
    QVERIFY(engine_);
    QCOMPARE(engine_->requested, QList<int>{shortPhrase});
    engine_->ready(shortPhrase, dir_.filePath("voice.wav"), 100);
    QTRY_COMPARE_WITH_TIMEOUT(done_.size(), 1, 10000);

    character->Speak("Tere", "");
    const int longPhrase = character->CurrentRequestId();
    engine_->ready(longPhrase, dir_.filePath("voice.wav"), 120000); // 12 s at this scale
    QTest::qWait(1500);
    QVERIFY2(done_.size() == 1, "the phrase ended before its synthesised voice");
    character->StopAll();
    QTRY_COMPARE(done_.size(), 2);
    QCOMPARE(done_.last(), qMakePair(longPhrase, Interrupted));
}

// A voice that nobody will hear any more is not synthesised to the end.
void TestAgentSound::endedPhraseCancelsSynthesis_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop") << QStringLiteral("Stop");
    QTest::newRow("StopAll") << QStringLiteral("StopAll");
    QTest::newRow("its time is up first") << QStringLiteral("time");
    QTest::newRow("Unload") << QStringLiteral("Unload");
}

void TestAgentSound::endedPhraseCancelsSynthesis()
{
    QFETCH(QString, how);
    TAgentCharacter *character = loadWithFakeEngine();
    QVERIFY(character);
    character->Speak("Tere, kas hakkame mängima?", "");
    const int id = character->CurrentRequestId();
    QVERIFY(engine_);
    QCOMPARE(engine_->requested, QList<int>{id});
    if (how == "Stop")
        character->Stop(id);
    else if (how == "StopAll")
        character->StopAll();
    else if (how == "Unload")
        agent_->Characters()->Unload(character);
    QTRY_COMPARE_WITH_TIMEOUT(done_.size(), 1, 10000);
    QVERIFY2(engine_->cancelled.contains(id), "an ended phrase cancels its pending synthesis");
}

int main(int argc, char *argv[])
{
    TestHome home;
    PulseSandbox pulse; // before the application: Qt finds its sound server once
    QApplication app(argc, argv);
    TestAgentSound test(pulse);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_agent_sound.moc"
