#include "VoiceOutput.h"

#include <QSoundEffect>
#include <QUrl>

VoiceOutput::VoiceOutput() = default;

VoiceOutput::~VoiceOutput() = default;

void VoiceOutput::Play(const QString &wavFile)
{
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
