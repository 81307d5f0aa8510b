/*
 * Runs one character's requests one at a time. Enqueue numbers and queues a request, and startNext
 * turns the front one into a list of timed phases: animation, glide or talk. Each phase runs under
 * a single-shot phase timer while an 80 ms frame timer redraws the pose. When the last phase ends,
 * or the request is stopped, completeRunning resets the window and reports the status through the
 * agent, and startNext takes the next request. With nothing queued, a random idle timer starts
 * short blinks and glances. clock_ is shared: it times the current phase or idle motion, and each
 * restarts it.
 */
#include "CharacterActor.h"

#include "AgentAudio.h"
#include "AgentTiming.h"
#include "Animations.h"
#include "CharacterFile.h"
#include "Paths.h"
#include "SpeechSynthesizer.h"
#include "TMSAgent.h"
#include "WavInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
constexpr int FrameMs = 80; // 12.5 frames a second are plenty for a cartoon
// The estimated talk length before scaling is 1200 plus 70 per character, so a 20-character phrase
// lasts 2600 ms unless a recording or synthesised voice sets it; SpeechTailMs is added to a
// synthesised voice's length.
constexpr int SpeechBaseMs = 1200;
constexpr int SpeechPerCharMs = 70;
constexpr int SpeechTailMs = 150;

double smoothstep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

const char *gestureToward(int side)
{
    // The character's right hand is on the viewer's left: standing right of a control, it
    // gestures with its right.
    switch (side) {
    case 0:
        return "GestureRight";
    case 1:
        return "GestureLeft";
    case 2:
        return "GestureDown";
    default:
        return "GestureUp";
    }
}
} // namespace

CharacterActor::CharacterActor(TMSAgent *agent, const CharacterFile &file)
    : agent_(agent), window_(FigurePainter::Create(file.figure, file.colors))
{
    window_.setWindowTitle(file.name);
    // Single-shot and precise, so each phase ends once, at its own length; the frame timer below
    // repeats every FrameMs.
    phaseTimer_.setSingleShot(true);
    phaseTimer_.setTimerType(Qt::PreciseTimer);
    connect(&phaseTimer_, &QTimer::timeout, this, &CharacterActor::endPhase);
    frameTimer_.setInterval(FrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, &CharacterActor::tick);
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &CharacterActor::startIdleMotion);
}

CharacterActor::~CharacterActor() { StopAll(); }

int CharacterActor::Enqueue(AgentRequest request)
{
    request.id = TMSAgent::NextRequestId();
    lastId_ = request.id;
    queue_.push_back(std::move(request));
    if (!running_)
        startNext();
    return lastId_;
}

void CharacterActor::Stop(int requestId)
{
    // Stopping the running request also starts the next queued one; an unknown id does nothing.
    if (running_ && running_->id == requestId) {
        finishRunning(TMSAgent::RequestInterrupted);
        return;
    }
    const auto it = std::find_if(queue_.begin(), queue_.end(),
                                 [requestId](const AgentRequest &r) { return r.id == requestId; });
    if (it == queue_.end())
        return;
    queue_.erase(it);
    complete(requestId, TMSAgent::RequestInterrupted);
}

void CharacterActor::StopAll()
{
    if (running_)
        completeRunning(TMSAgent::RequestInterrupted);
    // The queue is emptied before any report goes out, and the running request is reported first;
    // completeRunning is used rather than finishRunning, so nothing new starts.
    std::deque<AgentRequest> dropped;
    dropped.swap(queue_);
    for (const AgentRequest &r : dropped)
        complete(r.id, TMSAgent::RequestInterrupted);
    becomeIdle();
}

// Starts queued requests until one takes time; requests that have nothing to show end at once.
void CharacterActor::startNext()
{
    // Drops a pending or running idle motion so it cannot play during a request.
    idleTimer_.stop();
    idle_ = IdleMotion::None;
    while (!running_ && !queue_.empty()) {
        running_ = std::move(queue_.front());
        queue_.pop_front();
        runningStatus_ = TMSAgent::RequestSucceeded;
        phases_.clear();
        phase_ = 0;
        // Some requests have nothing to show: Show on a visible character, Hide on a hidden one,
        // Play while hidden, or a Move that jumps. These end here with runningStatus_, which only
        // an unknown animation turns into failure; the loop then tries the next request.
        if (!prepare(*running_) || phases_.empty()) {
            completeRunning(runningStatus_);
            continue;
        }
        beginPhase();
        return;
    }
    if (!running_)
        becomeIdle();
}

bool CharacterActor::prepare(const AgentRequest &r)
{
    switch (r.kind) {
    case AgentRequest::Kind::Show:
        if (!visible_) {
            visible_ = true;
            // Posing at t = 0 before show() makes the window first appear at scale 0 rather than
            // in its last pose.
            window_.SetPose(Animations::Find(QStringLiteral("Showing"))->pose(0));
            window_.show();
            addAnimation(Animations::Find(QStringLiteral("Showing")));
        }
        break;
    case AgentRequest::Kind::Hide:
        // visible_ stays true until completeRunning hides the window, so the hiding animation is
        // still drawn.
        if (visible_)
            addAnimation(Animations::Find(QStringLiteral("Hiding")));
        break;
    case AgentRequest::Kind::Move:
        prepareMove(r);
        break;
    case AgentRequest::Kind::Play:
        if (!Animations::Find(r.animation)) {
            runningStatus_ = TMSAgent::RequestFailed;
            return false;
        }
        if (visible_)
            addAnimation(Animations::Find(r.animation));
        break;
    case AgentRequest::Kind::Speak:
        prepareSpeech(r);
        break;
    case AgentRequest::Kind::MoveBeside:
        prepareBeside(r);
        break;
    }
    return true;
}

void CharacterActor::addAnimation(const Animation *animation)
{
    phases_.push_back({Phase::Type::Animate, animation, {}, {}, AgentTiming::Scaled(animation->durationMs)});
}

void CharacterActor::prepareMove(const AgentRequest &r)
{
    if (r.show && !visible_) {
        visible_ = true;
        window_.SetPose(Animations::Neutral());
        window_.show();
    }
    const QPoint from = window_.pos();
    // A hidden character, a zero speed or no distance means a jump with no phase.
    if (!visible_ || r.speed <= 0 || from == r.target) {
        window_.move(r.target);
        return;
    }
    // Short hops take less time than long flights, but never look like a jump.
    const double distance = std::hypot(r.target.x() - from.x(), r.target.y() - from.y());
    // With speed 1000, 250 px takes 500 ms and 800 px takes 1000 ms, while 100 px is raised to the
    // 350 ms floor.
    const int ms = static_cast<int>(r.speed * std::clamp(distance / 500.0, 0.35, 1.0));
    phases_.push_back({Phase::Type::Glide, nullptr, from, r.target, AgentTiming::Scaled(ms)});
}

void CharacterActor::prepareBeside(const AgentRequest &r)
{
    if (!r.control)
        return;
    const QRect control(r.control->mapToGlobal(QPoint(0, 0)), r.control->size());
    const QRect figure = FigurePainter::FigureRect();
    QPoint target;
    switch (r.side) {
    case 0:
        // target is the window's top-left, so subtracting the figure's place in the canvas puts
        // the figure itself 8 px from the control: a control ending at x 300 and a figure starting
        // 20 px into the canvas give 288.
        target = QPoint(control.right() + 8 - figure.left(), control.center().y() - figure.center().y());
        break;
    case 1:
        target = QPoint(control.left() - 8 - figure.right(), control.center().y() - figure.center().y());
        break;
    case 2:
        target = QPoint(control.center().x() - figure.center().x(), control.top() - 4 - figure.bottom());
        break;
    default:
        target = QPoint(control.center().x() - figure.center().x(), control.bottom() + 4 - figure.top());
        break;
    }
    // Keep the whole figure on the screen of the control.
    const QScreen *screen = QGuiApplication::screenAt(control.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The max keeps the lower bound no greater than the upper, as std::clamp requires, when
        // the figure is larger than the screen's area; the figure then lines up with the left or
        // top edge.
        target.setX(std::clamp(target.x(), area.left() - figure.left(),
                               std::max(area.left() - figure.left(), area.right() - figure.right())));
        target.setY(std::clamp(target.y(), area.top() - figure.top(),
                               std::max(area.top() - figure.top(), area.bottom() - figure.bottom())));
    }
    AgentRequest move;
    move.target = target;
    // The move does not set show, so a hidden character is placed at once and does not gesture.
    move.speed = 1000;
    prepareMove(move);
    if (r.gesture && visible_)
        addAnimation(Animations::Find(QLatin1String(gestureToward(r.side))));
}

void CharacterActor::prepareSpeech(const AgentRequest &r)
{
    Phase talk{Phase::Type::Talk};
    talk.durationMs = SpeechBaseMs + SpeechPerCharMs * static_cast<int>(r.text.size());
    // Cleared first so completeRunning cancels a synthesis only when this request asked for one.
    speechSynthRequested_ = false;
    WavInfo wav;
    QString file;
    if (!r.soundFile.empty()) {
        file = QFile::decodeName(ResolvePath(r.soundFile).c_str());
        wav = WavInfo::Read(file);
    }
    // A valid recording sets the length itself; otherwise a non-blank text is synthesised, and the
    // estimate holds until onSpeechReady extends it.
    if (wav.valid) {
        talk.durationMs = wav.durationMs;
        playVoice(file);
    } else if (!r.text.trimmed().isEmpty() && agent_) {
        // The sound side is loaded here, on the first phrase, not when the character is.
        if (SpeechSynthesizer *synth = agent_->Synth()) {
            connect(synth, &SpeechSynthesizer::Ready, this, &CharacterActor::onSpeechReady,
                    Qt::UniqueConnection);
            synth->Request(r.id, r.text);
            speechSynthRequested_ = true;
        }
    }
    talk.durationMs = AgentTiming::Scaled(talk.durationMs);
    if (visible_ && !r.text.isEmpty())
        balloon_.ShowText(r.text, window_.FigureGeometry());
    phases_.push_back(talk);
}

void CharacterActor::beginPhase()
{
    clock_.start();
    // clock_ restarts for each phase, so tick and currentPose measure progress from the phase's
    // start.
    phaseTimer_.start(phases_[phase_].durationMs);
    if (visible_ && !frameTimer_.isActive())
        frameTimer_.start();
    KeepOnTop(&window_);
    KeepOnTop(&balloon_);
    tick();
}

void CharacterActor::endPhase()
{
    if (!running_)
        return;
    const Phase &done = phases_[phase_];
    // The last frame can fall up to FrameMs before the timeout, so a glide is snapped onto its
    // target.
    if (done.type == Phase::Type::Glide)
        window_.move(done.to);
    if (++phase_ < phases_.size()) {
        beginPhase();
        return;
    }
    finishRunning(runningStatus_);
}

void CharacterActor::finishRunning(int status)
{
    completeRunning(status);
    startNext();
}

// Ends the running request where it stands and reports it; a stopped hide still hides. A phrase
// that ends on time leaves its recording to play out: the stream began a little after the
// phrase, and may have been held up by a busy machine since.
void CharacterActor::completeRunning(int status)
{
    phaseTimer_.stop();
    balloon_.hide();
    if (voice_ && status != TMSAgent::RequestSucceeded)
        voice_->Stop();
    if (speechSynthRequested_ && agent_ && agent_->Synth())
        agent_->Synth()->Cancel(running_->id);
    speechSynthRequested_ = false;
    if (running_->kind == AgentRequest::Kind::Hide && visible_) {
        visible_ = false;
        window_.hide();
    }
    window_.SetPose(Animations::Neutral());
    // The id is taken before the request is reset, and the report goes out last, after the actor's
    // state is cleared.
    const int id = running_->id;
    running_.reset();
    phases_.clear();
    complete(id, status);
}

void CharacterActor::complete(int id, int status)
{
    if (agent_)
        agent_->PostRequestComplete(id, status);
}

void CharacterActor::onSpeechReady(int token, const QString &wavFile, int durationMs)
{
    // token is the request id passed to Request in prepareSpeech; a result for a request that has
    // already ended, or for another request, is dropped.
    if (!running_ || running_->id != token || phases_[phase_].type != Phase::Type::Talk)
        return;
    playVoice(wavFile);
    // The balloon stays at least until the voice has finished.
    const int left = phaseTimer_.remainingTime();
    // A 2000 ms voice needs 2150 ms before scaling; with 1800 ms left, the phase timer restarts
    // for 2150, while a longer remaining time is kept.
    const int needed = AgentTiming::Scaled(durationMs + SpeechTailMs);
    if (needed > left)
        phaseTimer_.start(needed);
}

void CharacterActor::playVoice(const QString &wavFile)
{
    // Without a device, playing neither fails nor ends: do not even try.
    if (!AgentTiming::AudioAvailable())
        return;
    // AudioAvailable is true only when Instance() returned a library, so Instance() is not null
    // here.
    if (!voice_)
        voice_ = AgentAudio::Instance()->NewPlayer();
    if (voice_)
        voice_->Play(wavFile);
}

void CharacterActor::tick()
{
    if (!visible_) {
        frameTimer_.stop();
        return;
    }
    // When a blink or glance has run its length, becomeIdle stops the frame timer and schedules
    // the next idle motion.
    if (!running_ && idleMotionOver()) {
        becomeIdle();
        return;
    }
    if (running_ && phases_[phase_].type == Phase::Type::Glide) {
        const Phase &g = phases_[phase_];
        // Half of a 500 ms glide, at 250 ms, gives smoothstep(0.5) = 0.5, the midpoint; past the
        // end k stays 1.
        const double k = smoothstep(g.durationMs > 0 ? double(clock_.elapsed()) / g.durationMs : 1.0);
        window_.move(g.from + (g.to - g.from) * k);
    }
    window_.SetPose(currentPose());
}

bool CharacterActor::idleMotionOver() const
{
    if (idle_ == IdleMotion::None)
        return true;
    const int length = idle_ == IdleMotion::Blink ? Animations::BlinkMs : Animations::IdleLookMs;
    return clock_.elapsed() >= length;
}

Pose CharacterActor::currentPose() const
{
    const int elapsed = static_cast<int>(clock_.elapsed());
    if (!running_) {
        switch (idle_) {
        case IdleMotion::Blink:
            return Animations::Blink(std::min(1.0, elapsed / double(Animations::BlinkMs)));
        case IdleMotion::Look:
            return Animations::IdleLook(std::min(1.0, elapsed / double(Animations::IdleLookMs)));
        case IdleMotion::None:
            return Animations::Neutral();
        }
    }
    const Phase &ph = phases_[phase_];
    switch (ph.type) {
    case Phase::Type::Glide:
        return Animations::Flying(elapsed, ph.to.x() < ph.from.x() ? -1 : 1);
    case Phase::Type::Talk:
        return Animations::Speaking(elapsed);
    case Phase::Type::Animate:
        break;
    }
    const int length = AgentTiming::Scaled(ph.animation->durationMs);
    return ph.animation->pose(length > 0 ? std::min(1.0, double(elapsed) / length) : 1.0);
}

void CharacterActor::becomeIdle()
{
    if (running_)
        return;
    idle_ = IdleMotion::None;
    window_.SetPose(Animations::Neutral());
    frameTimer_.stop();
    // Not restarted while already pending, so repeated calls do not delay the next idle motion;
    // the wait runs from 2.5 s to just under 6 s.
    if (visible_ && !idleTimer_.isActive())
        idleTimer_.start(QRandomGenerator::global()->bounded(2500, 6000));
}

void CharacterActor::startIdleMotion()
{
    if (running_ || !visible_)
        return;
    // Mostly a blink; now and then a look around.
    idle_ = (++idleCount_ % 4 == 0) ? IdleMotion::Look : IdleMotion::Blink;
    clock_.start();
    frameTimer_.start();
}
