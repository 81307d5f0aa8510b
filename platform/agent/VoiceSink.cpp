#include "VoiceSink.h"

#include "WavInfo.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

// The buffer is a child so that it moves to the sound thread with the sink that reads it.
VoiceSink::VoiceSink() : samples_(this) {}

VoiceSink::~VoiceSink()
{
    stop();
}

void VoiceSink::play(const QString &wavFile)
{
    stop();
    WavInfo info;
    QByteArray data = WavInfo::ReadSamples(wavFile, &info);
    if (data.isEmpty())
        return; // the agent has timed the request already; it simply stays silent
    QAudioFormat format;
    format.setSampleRate(info.sampleRate);
    format.setChannelCount(info.channels);
    format.setSampleFormat(info.bitsPerSample == 8    ? QAudioFormat::UInt8
                           : info.bitsPerSample == 16 ? QAudioFormat::Int16
                                                      : QAudioFormat::Int32);
    samples_.setData(data);
    samples_.open(QIODevice::ReadOnly);
    start(&samples_, format);
}

void VoiceSink::playFeed(QIODevice *feed, const QAudioFormat &format)
{
    stop();
    start(feed, format);
}

void VoiceSink::start(QIODevice *feed, const QAudioFormat &format)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    feed_ = feed;
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &VoiceSink::onStateChanged);
    sink_->start(feed_);
}

void VoiceSink::stop()
{
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        sink_.reset();
    }
    feed_ = nullptr;
    samples_.close();
    samples_.setData(QByteArray());
}

// The sink is idle both when the feed has handed over everything and when the stream ran dry
// because this thread was starved for longer than the stream's buffer lasts. Only the first is
// the end: after the second, the sink reads on by itself and the rest is still to be heard.
// A sink that stops on its own has failed; the agent times its phrases without it.
void VoiceSink::onStateChanged()
{
    if (!sink_)
        return;
    if (sink_->state() == QAudio::StoppedState)
        releaseAfter(0);
    else if (sink_->state() == QAudio::IdleState && feed_->atEnd())
        // The server still holds up to a buffer's length of it.
        releaseAfter(int(sink_->format().durationForBytes(int(sink_->bufferSize())) / 1000));
}

// The stop is queued, as the sink may not be deleted inside its own signal, and it is for this
// sink only: a play already queued behind it must not be cut off.
void VoiceSink::releaseAfter(int ms)
{
    QTimer::singleShot(ms, this, [this, ended = QPointer<QAudioSink>(sink_.get())] {
        if (ended) // sink_ alone owns it: still alive is still playing
            stop();
    });
}
