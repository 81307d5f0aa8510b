#include "VoiceOutput.h"

#include "AgentTiming.h"

#include <QSoundEffect>
#include <QUrl>

VoiceOutput::VoiceOutput() = default;

VoiceOutput::~VoiceOutput() = default;

void VoiceOutput::Play(const QString &wavFile)
{
    if (!AgentTiming::AudioAvailable())
        return;
    if (!effect_)
        effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(wavFile));
    effect_->play();
}

void VoiceOutput::Stop()
{
    if (effect_)
        effect_->stop();
}
