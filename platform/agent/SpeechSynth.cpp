/*
 * Synthesises speech with espeak-ng on a worker thread and writes each phrase to a WAV file in the
 * engine's directory. Request queues a call to the worker. The worker initialises espeak-ng on
 * first use, collects samples through a callback, and emits ready, which the engine passes on to
 * its handler. The shared cancelled_ value holds the last cancelled token, or -1 during shutdown,
 * and is checked before, during and after synthesis.
 */
#include "SpeechSynth.h"

#include "WavInfo.h"

#include <QFile>

#ifdef TUVILA_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

class SpeechSynthWorker : public QObject
{
    Q_OBJECT
public:
    SpeechSynthWorker(QString dir, std::atomic<int> *cancelled) : dir_(std::move(dir)), cancelled_(cancelled) {}

public slots:
    void synthesize(int token, const QString &text);

signals:
    void ready(int token, const QString &wavFile, int durationMs);

private:
    bool init();

    QString dir_;
    std::atomic<int> *cancelled_;
    int sampleRate_ = 0;
    bool tried_ = false;
};

#ifdef TUVILA_HAVE_ESPEAK
namespace {
struct Collect
{
    QByteArray samples;
    int token;
    std::atomic<int> *cancelled;
};

// The synth callback appends 16-bit samples. Returning 1 tells espeak-ng to stop, which happens
// once this token is cancelled or the engine is shutting down.
int collect(short *wav, int count, espeak_EVENT *events)
{
    auto *c = static_cast<Collect *>(events->user_data);
    if (!c)
        return 1;
    const int cancelled = c->cancelled->load();
    if (cancelled == c->token || cancelled < 0)
        return 1;
    if (wav && count > 0)
        c->samples.append(reinterpret_cast<const char *>(wav), count * 2);
    return 0;
}
} // namespace

bool SpeechSynthWorker::init()
{
    if (!tried_) {
        tried_ = true;
        // Initialisation is tried only once: if it fails or the voice cannot be set, sampleRate_
        // stays 0 and every later call returns at once.
        sampleRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (sampleRate_ > 0) {
            espeak_SetSynthCallback(collect);
            if (espeak_SetVoiceByName("et") != EE_OK)
                sampleRate_ = 0;
        }
    }
    return sampleRate_ > 0;
}

void SpeechSynthWorker::synthesize(int token, const QString &text)
{
    if (cancelled_->load() == token || !init())
        return;
    Collect c{QByteArray(), token, cancelled_};
    const QByteArray utf8 = text.toUtf8();
    espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &c);
    // Nothing is written when no samples came back or the token was cancelled during synthesis.
    if (c.samples.isEmpty() || cancelled_->load() == token)
        return;
    // A fresh name each time: the player keeps what it loaded under a name. Old files go.
    QFile::remove(dir_ + QStringLiteral("/speech-%1.wav").arg(token - 8));
    const QString file = dir_ + QStringLiteral("/speech-%1.wav").arg(token);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(MakeWav(c.samples, sampleRate_));
    out.close();
    // The duration comes from the sample count, bytes / 2 × 1000 / rate; 44100 bytes at 22050 Hz
    // is 1000 ms.
    emit ready(token, file, static_cast<int>(c.samples.size() / 2 * 1000LL / sampleRate_));
}

bool SpeechSynth::Available() { return true; }
#else
bool SpeechSynthWorker::init() { return false; }
void SpeechSynthWorker::synthesize(int, const QString &) {}
bool SpeechSynth::Available() { return false; }
#endif

SpeechSynth::SpeechSynth()
{
    // The worker gets the directory path and a pointer to cancelled_. It has no parent, so
    // deleteLater removes it when the thread finishes.
    worker_ = new SpeechSynthWorker(dir_.path(), &cancelled_);
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    // The signal crosses threads as a queued call, so the handler runs on the thread that owns
    // this object.
    connect(worker_, &SpeechSynthWorker::ready, this, [this](int token, const QString &file, int ms) {
        if (ready_)
            ready_(token, file, ms);
    });
    thread_.start(QThread::LowPriority);
}

SpeechSynth::~SpeechSynth()
{
    // Setting -1 makes the callback stop any synthesis still running before the thread is asked to
    // quit and is joined.
    cancelled_ = -1;
    thread_.quit();
    thread_.wait();
}

void SpeechSynth::Request(int token, const QString &text)
{
    QMetaObject::invokeMethod(worker_, "synthesize", Qt::QueuedConnection, Q_ARG(int, token),
                              Q_ARG(QString, text));
}

// Only one token is remembered, so a later Cancel replaces an earlier one.
void SpeechSynth::Cancel(int token) { cancelled_ = token; }

#include "SpeechSynth.moc"
