#pragma once
// The character's animations, shared by both figures: each is a length and a pose for any point
// of its progress. A pose returns to the neutral one at the end, so animations chain smoothly.
#include "Pose.h"
#include <QString>

struct Animation
{
    const char *name;
    int durationMs; // unscaled
    Pose (*pose)(double t);
};

namespace Animations {

// Case-insensitive; nullptr for a name the characters do not know.
const Animation *Find(const QString &name);

// Poses that are not requests of their own.
Pose Neutral();
Pose Speaking(int elapsedMs);
Pose Flying(int elapsedMs, int directionX);
Pose IdleLook(double t);
constexpr int IdleLookMs = 1600;
constexpr int BlinkMs = 320;
Pose Blink(double t);

} // namespace Animations
