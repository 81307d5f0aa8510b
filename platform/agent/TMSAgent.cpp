#include "TMSAgent.h"

#include "AgentAudio.h"
#include "AgentTiming.h"
#include "Application.h"
#include "SpeechEngine.h"
#include "SpeechSynthesizer.h"
#include "TAgentCharacters.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
std::string characterFolder_;
TMSAgent::SpeechEngineFactory speechEngineFactory_;

const QEvent::Type RequestCompleteEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct CompletionEvent : QEvent
{
    CompletionEvent(int id, int status) : QEvent(RequestCompleteEvent), id(id), status(status) {}
    int id;
    int status;
};
} // namespace

TMSAgent::TMSAgent(QObject *parent) : QObject(parent), characters_(std::make_unique<TAgentCharacters>(this)) {}

TMSAgent::~TMSAgent()
{
    characters_.reset(); // characters first: they may still hold speech requests
    synth_.reset();
}

void TMSAgent::SetTimeScale(double scale) { AgentTiming::SetScale(scale); }

void TMSAgent::SetAudioEnabled(bool enabled) { AgentTiming::SetAudioEnabled(enabled); }

void TMSAgent::SetCharacterFolder(const std::string &folder) { characterFolder_ = folder; }

void TMSAgent::SetSpeechEngineFactory(SpeechEngineFactory factory)
{
    speechEngineFactory_ = std::move(factory);
}

std::string TMSAgent::CharacterFolder()
{
    if (characterFolder_.empty())
        return AppDir() + "chars/";
    if (characterFolder_.back() != '/')
        return characterFolder_ + "/";
    return characterFolder_;
}

int TMSAgent::NextRequestId()
{
    // One sequence for all characters, so an id awaited before a character switch never
    // matches a request of the new character.
    static int last = 0;
    return ++last;
}

void TMSAgent::PostRequestComplete(int requestId, int status)
{
    QCoreApplication::postEvent(this, new CompletionEvent(requestId, status));
}

SpeechSynthesizer *TMSAgent::Synth()
{
    // Without an output nobody would hear it; an engine handed in by a test is used regardless.
    if (!speechEngineFactory_ && !AgentTiming::AudioAvailable())
        return nullptr;
    if (!synthTried_) {
        synthTried_ = true;
        auto engine = speechEngineFactory_ ? speechEngineFactory_() : AgentAudio::Instance()->NewSpeechEngine();
        if (engine)
            synth_ = std::make_unique<SpeechSynthesizer>(std::move(engine));
    }
    return synth_.get();
}

bool TMSAgent::event(QEvent *event)
{
    if (event->type() != RequestCompleteEvent)
        return QObject::event(event);
    const auto *e = static_cast<CompletionEvent *>(event);
    emit RequestComplete(e->id, e->status);
    if (OnRequestComplete)
        OnRequestComplete(this, e->id, e->status);
    return true;
}
