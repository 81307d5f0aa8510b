/*
 * Each named animation is a function from progress t, 0 to 1, to a Pose, and a static table pairs
 * it with a name and an unscaled length in milliseconds. Find looks an entry up by name; callers
 * scale the length and sample the function as time passes. The pose functions build their curves
 * from four helpers: smooth eases a ramp, envelope rises and falls over the ends, wave oscillates
 * and mix blends two values. Speaking and Flying take elapsed milliseconds instead, so they last
 * as long as their phase, and IdleLook and Blink drive the idle moments between requests.
 */
#include "Animations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Compares field by field; CharacterWindow::SetPose relies on it to skip redrawing an unchanged
// pose, so a field left out here would not trigger a redraw when it alone changes.
bool Pose::operator==(const Pose &o) const
{
    return dx == o.dx && dy == o.dy && tilt == o.tilt && scale == o.scale && armLeft == o.armLeft &&
           armRight == o.armRight && flap == o.flap && headTilt == o.headTilt && headNod == o.headNod &&
           eyeOpen == o.eyeOpen && lookX == o.lookX && lookY == o.lookY && happyEyes == o.happyEyes &&
           mouth == o.mouth && mood == o.mood && brows == o.brows && blush == o.blush && prop == o.prop &&
           propT == o.propT;
}

namespace {

constexpr double Pi = 3.14159265358979;

double smooth(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// 0 at both ends, 1 in between: every animation eases in from and back to the neutral pose.
double envelope(double t, double edge = 0.18) { return smooth(std::min(t, 1 - t) / edge); }

// Full sine cycles over the whole animation: wave(t, 3) swings three times between -1 and 1 as t
// runs from 0 to 1, and it ends at 0 only for whole or half counts of cycles.
double wave(double t, double cycles) { return std::sin(2 * Pi * cycles * t); }

double mix(double from, double to, double k) { return from + (to - from) * k; }

Pose showing(double t)
{
    Pose p;
    // Pops up with a little overshoot and opens its eyes once it is there.
    const double k = smooth(t / 0.7);
    // k reaches 1 at t = 0.7; the sine bump then adds up to 0.12, peaking at scale 1.12 when t is
    // 0.75 and falling back to exactly 1 at t = 1. At t = 0 both terms are 0, so the figure starts
    // at scale 0.
    p.scale = k + 0.12 * std::sin(Pi * std::clamp((t - 0.5) / 0.5, 0.0, 1.0));
    // The eyes stay at 0.1 until t = 0.55, then open fully by t = 0.75.
    p.eyeOpen = t < 0.55 ? 0.1 : smooth((t - 0.55) / 0.2);
    p.flap = 1 - t;
    p.armLeft = p.armRight = mix(100, 12, k);
    p.mood = 0.7;
    return p;
}

Pose hiding(double t)
{
    Pose p;
    // Scale holds at 1 for the first quarter, while the eyes close and the arms rise, then shrinks
    // to 0 by the end.
    p.scale = 1 - smooth((t - 0.25) / 0.75);
    p.eyeOpen = 1 - smooth(t / 0.3);
    p.armLeft = p.armRight = mix(12, 100, smooth(t / 0.5));
    p.flap = t;
    p.mood = 0.6;
    return p;
}

Pose greet(double t)
{
    Pose p;
    const double e = envelope(t);
    p.armLeft = mix(12, 115, e);
    // Three swings of 22 ride on top of the raised arm; multiplying by e keeps the swing at 0 at
    // both ends.
    p.armRight = mix(12, 150, e) + 22 * wave(t, 3) * e;
    p.headNod = 7 * e * std::max(0.0, wave(t, 1.5));
    p.dy = -4 * e * std::fabs(wave(t, 1.5));
    p.mood = mix(0.4, 1.0, e);
    p.happyEyes = t > 0.3 && t < 0.6;
    p.mouth = 0.35 * e;
    return p;
}

Pose waveAnim(double t)
{
    Pose p;
    const double e = envelope(t, 0.15);
    p.armRight = mix(12, 145, e) + 28 * wave(t, 4) * e;
    p.tilt = 4 * e;
    p.headTilt = 8 * e;
    p.mood = mix(0.4, 0.9, e);
    p.lookX = 0.3 * e;
    return p;
}

Pose read(double t)
{
    Pose p;
    const double e = envelope(t, 0.12);
    p.armLeft = p.armRight = mix(12, 48, e);
    // The book shows only while the envelope is above 0.2, so it appears shortly after the start
    // and goes shortly before the end.
    p.prop = e > 0.2 ? Prop::Book : Prop::None;
    p.propT = smooth((t - 0.45) / 0.15); // the page turns half-way
    p.lookY = 0.8 * e;
    p.lookX = 0.7 * wave(t, 2.5) * e;
    p.headNod = 4 * e;
    p.mood = 0.5;
    p.brows = 0.3 * e;
    return p;
}

// Leans and looks the way it points; the caller raises the pointing arm.
Pose gesture(double t, double dirX, double dirY)
{
    Pose p;
    const double e = envelope(t, 0.25);
    p.lookX = dirX * e;
    p.lookY = dirY * e;
    p.tilt = -6 * dirX * e;
    p.mood = 0.6;
    p.brows = 0.4 * e;
    return p;
}

Pose gestureRight(double t)
{
    Pose p = gesture(t, -1, 0);
    const double e = envelope(t, 0.25);
    p.armLeft = mix(12, 88, e) + 6 * wave(t, 2) * e; // the character's right arm is on our left
    return p;
}

Pose gestureLeft(double t)
{
    Pose p = gesture(t, 1, 0);
    const double e = envelope(t, 0.25);
    p.armRight = mix(12, 88, e) + 6 * wave(t, 2) * e;
    return p;
}

Pose gestureUp(double t)
{
    Pose p = gesture(t, 0, -1);
    p.armRight = mix(12, 165, envelope(t, 0.25));
    return p;
}

Pose gestureDown(double t)
{
    Pose p = gesture(t, 0, 1);
    const double e = envelope(t, 0.25);
    p.armLeft = mix(12, 35, e);
    p.headNod = 5 * e;
    return p;
}

Pose suggest(double t)
{
    Pose p;
    const double e = envelope(t, 0.15);
    p.armRight = mix(12, 150, e);
    p.prop = e > 0.3 ? Prop::Bulb : Prop::None;
    p.propT = t;
    p.brows = 0.9 * e;
    p.lookY = -0.6 * e;
    p.lookX = 0.4 * e;
    p.mood = mix(0.4, 0.8, e);
    p.headTilt = -6 * e;
    return p;
}

Pose pleased(double t)
{
    Pose p;
    const double e = envelope(t, 0.12);
    p.happyEyes = e > 0.5;
    p.blush = e > 0.3;
    p.mood = mix(0.4, 1.0, e);
    p.dy = -7 * e * std::fabs(wave(t, 2));
    p.armLeft = p.armRight = mix(12, 40, e);
    p.headTilt = 7 * wave(t, 1) * e;
    p.prop = e > 0.3 ? Prop::Hearts : Prop::None;
    p.propT = t;
    return p;
}

Pose surprised(double t)
{
    Pose p;
    // A quick hop: rises over the first 0.15 of t and comes down between t 0.3 and 0.6, well
    // before the rest of the surprise fades.
    const double jump = smooth(t / 0.15) * (1 - smooth((t - 0.3) / 0.3));
    const double e = envelope(t, 0.1);
    p.dy = -12 * jump;
    p.eyeOpen = mix(1, 1.35, e);
    p.brows = e;
    p.mouth = 0.75 * e;
    p.mood = mix(0.4, 0.0, e);
    p.armLeft = p.armRight = mix(12, 70, e);
    p.prop = e > 0.3 ? Prop::Exclamation : Prop::None;
    p.propT = t;
    return p;
}

Pose acknowledge(double t)
{
    Pose p;
    const double e = envelope(t, 0.15);
    p.headNod = 8 * e * std::max(0.0, wave(t, 2));
    p.mood = mix(0.4, 0.8, e);
    p.armLeft = mix(12, 60, e);
    p.prop = e > 0.4 ? Prop::Check : Prop::None;
    p.propT = t;
    return p;
}

Pose congratulate(double t)
{
    Pose p;
    const double e = envelope(t, 0.1);
    p.armLeft = mix(12, 160, e) + 15 * wave(t, 5) * e;
    p.armRight = mix(12, 160, e) - 15 * wave(t, 5) * e;
    p.dy = -14 * e * std::fabs(wave(t, 2));
    p.happyEyes = true;
    p.mood = 1;
    p.mouth = 0.5 * e;
    p.flap = 0.6 * e;
    p.prop = Prop::Stars;
    p.propT = t;
    return p;
}

Pose dontRecognize(double t)
{
    Pose p;
    const double e = envelope(t, 0.15);
    p.headTilt = 16 * e;
    p.armLeft = p.armRight = mix(12, 62, e);
    p.lookX = 0.5 * e;
    p.lookY = -0.7 * e;
    p.mood = mix(0.4, -0.2, e);
    p.brows = 0.7 * e;
    p.prop = e > 0.3 ? Prop::Question : Prop::None;
    p.propT = t;
    return p;
}

Pose decline(double t)
{
    Pose p;
    const double e = envelope(t, 0.12);
    p.lookX = 0.9 * wave(t, 3) * e;
    p.dx = 3 * wave(t, 3) * e;
    p.headTilt = -6 * wave(t, 3) * e;
    p.armRight = mix(12, 125, e) + 14 * wave(t, 6) * e; // a wagging finger
    p.mood = mix(0.4, -0.6, e);
    p.brows = -0.8 * e;
    return p;
}

Pose announce(double t)
{
    Pose p;
    const double e = envelope(t, 0.15);
    p.armRight = mix(12, 95, e);
    p.armLeft = mix(12, 130, e) + 10 * wave(t, 3) * e;
    p.prop = e > 0.3 ? Prop::Megaphone : Prop::None;
    p.propT = t;
    p.mouth = e * (0.6 + 0.4 * std::fabs(wave(t, 4)));
    p.brows = 0.6 * e;
    p.lookX = 0.5 * e;
    p.mood = 0.7;
    return p;
}

Pose blinkPose(double t)
{
    Pose p;
    // |cos| is 1 at t 0, 0.5 and 1 and reaches 0 at t 0.25 and 0.75.
    p.eyeOpen = std::fabs(std::cos(2 * Pi * t)); // shut twice
    return p;
}

// Lengths are unscaled milliseconds; Find matches names case-insensitively and returns the first
// match in this order.
const Animation table[] = {
    {"Showing", 800, showing},
    {"Hiding", 650, hiding},
    {"Greet", 1900, greet},
    {"Wave", 1900, waveAnim},
    {"Read", 2800, read},
    {"GestureRight", 1400, gestureRight},
    {"GestureLeft", 1400, gestureLeft},
    {"GestureUp", 1400, gestureUp},
    {"GestureDown", 1400, gestureDown},
    {"Suggest", 1900, suggest},
    {"Blink", 600, blinkPose},
    {"Pleased", 1600, pleased},
    {"Surprised", 1400, surprised},
    {"Acknowledge", 1300, acknowledge},
    {"Congratulate", 2600, congratulate},
    {"DontRecognize", 1900, dontRecognize},
    {"Decline", 1600, decline},
    {"Announce", 1900, announce},
};

} // namespace

namespace Animations {

// Linear search; the returned pointer points into the static table and stays valid for the life of
// the program.
const Animation *Find(const QString &name)
{
    for (const Animation &a : table)
        if (name.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

Pose Neutral() { return Pose(); }

// Driven by elapsed time rather than progress, so it keeps moving for a talk phase of any length.
Pose Speaking(int elapsedMs)
{
    Pose p;
    // Syllable-like opening: two beats that drift against each other never look mechanical.
    const double s = elapsedMs / 1000.0;
    // The 3.1 Hz syllable beat is scaled by a 0.9 Hz swell between 0.1 and 1.0, so the product
    // stays within 0 to 1.
    const double open = std::fabs(std::sin(2 * Pi * 3.1 * s)) * (0.55 + 0.45 * std::sin(2 * Pi * 0.9 * s));
    p.mouth = std::clamp(open, 0.0, 1.0);
    p.mood = 0.5;
    p.headNod = 1.5 * std::sin(2 * Pi * 0.7 * s);
    p.armRight = 12 + 14 * std::max(0.0, std::sin(2 * Pi * 0.45 * s));
    p.brows = 0.2 * std::sin(2 * Pi * 0.6 * s);
    return p;
}

Pose Flying(int elapsedMs, int directionX)
{
    Pose p;
    const double s = elapsedMs / 1000.0;
    p.flap = 0.5 + 0.5 * std::sin(2 * Pi * 4 * s);
    p.armLeft = p.armRight = 70 + 45 * std::sin(2 * Pi * 4 * s);
    p.tilt = 8 * directionX;
    p.lookX = 0.8 * directionX;
    p.dy = -3 * std::sin(2 * Pi * 2 * s);
    p.mood = 0.7;
    return p;
}

Pose IdleLook(double t)
{
    Pose p;
    // there rises over t 0 to 0.25 and falls from 0.45 to 0.65; back rises from 0.5 to 0.7 and
    // falls from 0.8 to 1. The gaze turns one way, crosses to the other and is at 0 again by t =
    // 1.
    const double there = smooth(t / 0.25) * (1 - smooth((t - 0.45) / 0.2));
    const double back = smooth((t - 0.5) / 0.2) * (1 - smooth((t - 0.8) / 0.2));
    p.lookX = -0.7 * there + 0.7 * back;
    p.headTilt = -4 * there + 4 * back;
    return p;
}

Pose Blink(double t)
{
    Pose p;
    // Closes over the first half and reopens over the second: t 0.25 gives 0.5 and t 0.5 gives 0.
    p.eyeOpen = t < 0.5 ? 1 - smooth(t / 0.5) : smooth((t - 0.5) / 0.5);
    return p;
}

} // namespace Animations
