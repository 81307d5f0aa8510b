/*
 * Turns each call into an AgentRequest queued on the CharacterActor, or does nothing when there is
 * no actor. Queries read the actor's state and fall back to 0 or false for a character that is not
 * loaded.
 */
#include "TAgentCharacter.h"

#include "CharacterActor.h"
#include "CodePage.h"

// Leaves actor_ null, so every method below returns early or reports zero.
TAgentCharacter::TAgentCharacter() = default;

TAgentCharacter::TAgentCharacter(TMSAgent *agent, const std::string &id, const CharacterFile &file)
    : id_(id), actor_(std::make_unique<CharacterActor>(agent, file))
{
}

TAgentCharacter::~TAgentCharacter() = default;

void TAgentCharacter::Show()
{
    if (actor_)
        actor_->Enqueue({0, AgentRequest::Kind::Show});
}

void TAgentCharacter::Hide()
{
    if (actor_)
        actor_->Enqueue({0, AgentRequest::Kind::Hide});
}

void TAgentCharacter::MoveToXY(int x, int y, int speed, bool show)
{
    if (!actor_)
        return;
    AgentRequest r;
    r.kind = AgentRequest::Kind::Move;
    r.target = QPoint(x, y);
    r.speed = speed;
    r.show = show;
    actor_->Enqueue(r);
}

void TAgentCharacter::Play(const std::string &animation)
{
    if (!actor_)
        return;
    AgentRequest r;
    r.kind = AgentRequest::Kind::Play;
    // Animation names are taken as Latin-1 bytes, unlike speech text, which goes through the code
    // page conversion.
    r.animation = QString::fromLatin1(animation.c_str());
    actor_->Enqueue(r);
}

void TAgentCharacter::Speak(const std::string &text, const std::string &soundFile)
{
    if (!actor_)
        return;
    AgentRequest r;
    r.kind = AgentRequest::Kind::Speak;
    // FromAnsi turns the 8-bit text into a QString; the sound file name is passed on unchanged.
    r.text = FromAnsi(text);
    r.soundFile = soundFile;
    actor_->Enqueue(r);
}

void TAgentCharacter::MoveToSideAndGesture(QWidget *control, int side) { moveBeside(control, side, true); }

void TAgentCharacter::MoveToSideOfObject(QWidget *control, int side) { moveBeside(control, side, false); }

// Shared by both side moves; gesture decides whether the request also asks for a gesture toward
// the control.
void TAgentCharacter::moveBeside(QWidget *control, int side, bool gesture)
{
    if (!actor_)
        return;
    AgentRequest r;
    r.kind = AgentRequest::Kind::MoveBeside;
    r.control = control;
    r.side = side;
    r.gesture = gesture;
    actor_->Enqueue(r);
}

void TAgentCharacter::Stop(int requestId)
{
    if (actor_)
        actor_->Stop(requestId);
}

void TAgentCharacter::StopAll()
{
    if (actor_)
        actor_->StopAll();
}

int TAgentCharacter::Left() const { return actor_ ? actor_->Position().x() : 0; }

int TAgentCharacter::Top() const { return actor_ ? actor_->Position().y() : 0; }

bool TAgentCharacter::Visible() const { return actor_ && actor_->Visible(); }

int TAgentCharacter::CurrentRequestId() const { return actor_ ? actor_->CurrentRequestId() : 0; }
