#pragma once
// The agent server, in process: a talking character on the desktop that takes requests.
//
//   TMSAgent *agent = new TMSAgent(form);
//   agent->OnRequestComplete = [](QObject *sender, int requestId, int status) { ... };
//   agent->SetConnected(true);                       // always succeeds here, never throws
//   if (agent->Characters()->Load("peedy", "peedy.acs") == 0)
//       character = agent->Characters()->Character(0);
//   else
//       character = new TAgentCharacter();           // not loaded: accepts nothing, reports nothing
//   character->MoveToXY(x, y, 0, false);
//   character->Show();
//   character->Play("Greet");
//   character->Speak(text1257, appDir + "Agent\\13.wav");   // "" speaks the text alone
//   int id = character->CurrentRequestId();          // the id of the request just queued
//   character->Stop(id);  character->StopAll();
//   agent->Characters()->Unload(character);          // frees it; anything else is left alone
//
// Every request a loaded character accepts gets a new, larger id and runs after the ones before
// it. Each ends with exactly one OnRequestComplete (and RequestComplete signal), status
// RequestSucceeded, RequestFailed (say, an animation the character lacks) or RequestInterrupted
// (Stop, StopAll, Unload). Completions are posted events: they arrive only while the GUI thread
// handles messages, never inside the call that queued or stopped the request.
//
// Character files are looked up in AppDir() + "chars/" without regard to letter case. Tests may
// point that elsewhere, shrink all animation and speech times, and switch real sound off.
#include "AgentExport.h"
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class TAgentCharacters;
class SpeechEngine;
class SpeechSynthesizer;

class TUVILA_AGENT_EXPORT TMSAgent : public QObject
{
    Q_OBJECT
public:
    enum RequestStatus { RequestSucceeded = 0, RequestFailed = 1, RequestInterrupted = 3 };

    explicit TMSAgent(QObject *parent = nullptr);
    ~TMSAgent() override;

    bool Connected() const { return connected_; }
    // Loaded characters stay loaded when the connection is dropped; only new loads fail.
    void SetConnected(bool connected) { connected_ = connected; }

    TAgentCharacters *Characters() const { return characters_.get(); }

    std::function<void(QObject *Sender, int RequestID, int Status)> OnRequestComplete;

    // For tests; the programs keep the defaults.
    static void SetTimeScale(double scale); // 1.0: real time
    static void SetAudioEnabled(bool enabled);
    static void SetCharacterFolder(const std::string &folder); // "" : AppDir() + "chars/"
    static std::string CharacterFolder();
    // The speech engine for texts without a recording, in place of espeak-ng; it is used with or
    // without an audio output. An empty factory restores the default.
    using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
    static void SetSpeechEngineFactory(SpeechEngineFactory factory);

signals:
    void RequestComplete(int requestId, int status);

protected:
    bool event(QEvent *event) override;

private:
    friend class CharacterActor;
    static int NextRequestId();
    void PostRequestComplete(int requestId, int status);
    SpeechSynthesizer *Synth();

    bool connected_ = false;
    std::unique_ptr<TAgentCharacters> characters_;
    std::unique_ptr<SpeechSynthesizer> synth_;
    bool synthTried_ = false;
};
