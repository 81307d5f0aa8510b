#pragma once
// Text-to-speech for phrases without a recording: espeak-ng's Estonian voice on a worker thread,
// so the GUI thread never waits for synthesis. Each result is a WAV file in a private folder.
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

class SpeechSynthWorker;

class SpeechSynth : public QObject
{
    Q_OBJECT
public:
    SpeechSynth();
    ~SpeechSynth() override;

    static bool Available(); // built with espeak-ng

    void Request(int token, const QString &text);
    // Drops a request that is still waiting or abandons the one being synthesised.
    void Cancel(int token);

signals:
    void Ready(int token, const QString &wavFile, int durationMs);

private:
    QThread thread_;
    QTemporaryDir dir_;
    SpeechSynthWorker *worker_ = nullptr;
    std::atomic<int> cancelled_{0};
};
