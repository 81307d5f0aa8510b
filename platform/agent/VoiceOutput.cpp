#include "VoiceOutput.h"

#include "VoiceSink.h"

#include <QThread>

namespace {
// A sound server that hangs must not hold the program at its end either.
constexpr int StopLimitMs = 3000;
} // namespace

VoiceOutput::VoiceOutput()
{
    thread_ = new QThread;
    sink_ = new VoiceSink;
    sink_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, sink_, &QObject::deleteLater);
    thread_->start();
}

VoiceOutput::~VoiceOutput()
{
    thread_->quit();
    // Stuck in the sound server: the thread is left to the end of the process, not waited for.
    if (thread_->wait(StopLimitMs))
        delete thread_;
}

void VoiceOutput::Play(const QString &wavFile)
{
    QMetaObject::invokeMethod(sink_, "play", Qt::QueuedConnection, Q_ARG(QString, wavFile));
}

void VoiceOutput::Stop()
{
    QMetaObject::invokeMethod(sink_, "stop", Qt::QueuedConnection);
}
