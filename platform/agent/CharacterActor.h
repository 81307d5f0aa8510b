#pragma once
// A loaded character at work: runs its requests one after another, animates the window, speaks,
// and reports each finished request to the agent. Idle, it only blinks now and then, so a
// character that waits costs next to nothing.
#include "AgentRequest.h"
#include "CharacterWindow.h"
#include "SpeechBalloon.h"
#include "VoicePlayer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class TMSAgent;
struct Animation;
struct CharacterFile;

class CharacterActor : public QObject
{
public:
    CharacterActor(TMSAgent *agent, const CharacterFile &file);
    ~CharacterActor() override;

    // Gives the request a new id, queues it and returns the id.
    int Enqueue(AgentRequest request);
    void Stop(int requestId);
    void StopAll();

    QPoint Position() const { return window_.pos(); }
    bool Visible() const { return visible_; }
    int CurrentRequestId() const { return lastId_; }

private:
    struct Phase
    {
        enum class Type { Animate, Glide, Talk } type;
        const Animation *animation = nullptr;
        QPoint from, to;
        int durationMs = 0; // real time
    };

    void startNext();
    bool prepare(const AgentRequest &r);
    void prepareMove(const AgentRequest &r);
    void prepareBeside(const AgentRequest &r);
    void prepareSpeech(const AgentRequest &r);
    void addAnimation(const Animation *animation);
    void beginPhase();
    void endPhase();
    void finishRunning(int status);
    void completeRunning(int status);
    void complete(int id, int status);
    void onSpeechReady(int token, const QString &wavFile, int durationMs);
    void playVoice(const QString &wavFile);

    void tick();
    Pose currentPose() const;
    bool idleMotionOver() const;
    void becomeIdle();
    void startIdleMotion();

    QPointer<TMSAgent> agent_;
    CharacterWindow window_;
    SpeechBalloon balloon_;
    std::unique_ptr<VoicePlayer> voice_; // made on the first sound played

    std::deque<AgentRequest> queue_;
    std::optional<AgentRequest> running_;
    int runningStatus_ = 0;
    std::vector<Phase> phases_;
    std::size_t phase_ = 0;
    QTimer phaseTimer_;
    QTimer frameTimer_;
    QTimer idleTimer_;
    QElapsedTimer clock_;
    int lastId_ = 0;
    bool visible_ = false;
    bool speechSynthRequested_ = false;

    enum class IdleMotion { None, Blink, Look } idle_ = IdleMotion::None;
    int idleCount_ = 0;
};
