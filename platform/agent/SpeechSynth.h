#pragma once
// Text-to-speech for phrases without a recording: espeak-ng's Estonian voice on a worker thread,
// so the GUI thread never waits for synthesis. Each result is a WAV file in a private folder.
#include "SpeechEngine.h"
#include <QObject>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

class SpeechSynthWorker;

class SpeechSynth : public QObject, public SpeechEngine
{
public:
    SpeechSynth();
    ~SpeechSynth() override;

    static bool Available(); // built with espeak-ng

    void SetReadyHandler(ReadyHandler handler) override { ready_ = std::move(handler); }
    void Request(int token, const QString &text) override;
    void Cancel(int token) override;

private:
    QThread thread_;
    QTemporaryDir dir_;
    SpeechSynthWorker *worker_ = nullptr;
    std::atomic<int> cancelled_{0};
    ReadyHandler ready_;
};
