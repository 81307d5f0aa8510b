#include "VoiceSink.h"

#include "WavInfo.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QPointer>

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
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(info.sampleRate);
    format.setChannelCount(info.channels);
    format.setSampleFormat(info.bitsPerSample == 8    ? QAudioFormat::UInt8
                           : info.bitsPerSample == 16 ? QAudioFormat::Int16
                                                      : QAudioFormat::Int32);
    samples_.setData(data);
    samples_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &VoiceSink::onStateChanged);
    sink_->start(&samples_);
}

void VoiceSink::stop()
{
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        sink_.reset();
    }
    samples_.close();
    samples_.setData(QByteArray());
}

// Played out, or the output failed: give the stream back to the server. The stop is queued, as
// the sink may not be deleted inside its own signal, and it is for this sink only: a play already
// queued behind it must not be cut off.
void VoiceSink::onStateChanged()
{
    if (!sink_ || (sink_->state() != QAudio::IdleState && sink_->state() != QAudio::StoppedState))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, ended = QPointer<QAudioSink>(sink_.get())] {
            if (ended) // sink_ alone owns it: still alive is still playing
                stop();
        },
        Qt::QueuedConnection);
}
