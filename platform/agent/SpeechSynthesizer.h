#pragma once
// The agent's one speech engine, shared by its characters: each takes the results of its own
// requests from Ready.
#include <QObject>
#include <QString>
#include <memory>

class SpeechEngine;

class SpeechSynthesizer : public QObject
{
    Q_OBJECT
public:
    explicit SpeechSynthesizer(std::unique_ptr<SpeechEngine> engine);
    ~SpeechSynthesizer() override;

    void Request(int token, const QString &text);
    void Cancel(int token);

signals:
    void Ready(int token, const QString &wavFile, int durationMs);

private:
    std::unique_ptr<SpeechEngine> engine_;
};
