#pragma once
// The sound thread's side of VoiceOutput: reads a checked recording and plays its samples on
// the default output, one at a time.
#include <QBuffer>
#include <QObject>
#include <memory>

class QAudioSink;

class VoiceSink : public QObject
{
    Q_OBJECT
public:
    VoiceSink();
    ~VoiceSink() override;

public slots:
    void play(const QString &wavFile);
    void stop();

private:
    void onStateChanged();

    std::unique_ptr<QAudioSink> sink_;
    QBuffer samples_;
};
