#pragma once
// The sound thread's side of VoiceOutput: reads a checked recording and plays its samples on
// the default output, one at a time. A stream that runs dry for a moment plays on; it is given
// back to the server when the whole recording has been played, or when the output fails.
#include <QBuffer>
#include <QObject>
#include <memory>

class QAudioFormat;
class QAudioSink;

class VoiceSink : public QObject
{
    Q_OBJECT
public:
    VoiceSink();
    ~VoiceSink() override;

    // Plays what the feed hands over until it is at its end. The feed stays the caller's and
    // must outlive the playing, which the next play or a stop ends.
    void playFeed(QIODevice *feed, const QAudioFormat &format);

public slots:
    void play(const QString &wavFile);
    void stop();

private:
    void start(QIODevice *feed, const QAudioFormat &format);
    void onStateChanged();
    void releaseAfter(int ms);

    std::unique_ptr<QAudioSink> sink_;
    QIODevice *feed_ = nullptr;
    QBuffer samples_;
};
