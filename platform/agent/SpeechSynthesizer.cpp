/*
 * Forwards requests and cancels to the owned engine and turns each result the engine reports into
 * the Ready signal.
 */
#include "SpeechSynthesizer.h"

#include "SpeechEngine.h"

SpeechSynthesizer::SpeechSynthesizer(std::unique_ptr<SpeechEngine> engine) : engine_(std::move(engine))
{
    // Every listener gets every result; each tells its own apart by the token it requested with.
    engine_->SetReadyHandler([this](int token, const QString &wavFile, int durationMs) {
        emit Ready(token, wavFile, durationMs);
    });
}

SpeechSynthesizer::~SpeechSynthesizer() = default;

void SpeechSynthesizer::Request(int token, const QString &text)
{
    engine_->Request(token, text);
}

void SpeechSynthesizer::Cancel(int token)
{
    engine_->Cancel(token);
}
