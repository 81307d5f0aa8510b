#pragma once
// One request of a character, as queued: what to do, and with what.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

struct AgentRequest
{
    enum class Kind { Show, Hide, Move, Play, Speak, MoveBeside };

    int id = 0;
    Kind kind = Kind::Show;
    QPoint target;       // Move
    int speed = 0;       // Move: length of the glide in milliseconds, 0 at once
    bool show = false;   // Move: make the character visible
    QString animation;   // Play
    QString text;        // Speak
    std::string soundFile; // Speak: the name as the caller wrote it; resolved when it is spoken
    QPointer<QWidget> control; // MoveBeside: may be gone by the time the request runs
    int side = 0;
    bool gesture = false;
};
