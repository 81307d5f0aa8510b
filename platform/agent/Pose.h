#pragma once
// One frame of a character, as numbers: every animation is a function from its progress to a
// pose, and each figure painter draws any pose. Arms are named as seen by the viewer.

enum class Prop { None, Book, Question, Stars, Bulb, Exclamation, Megaphone, Hearts, Check };

struct Pose
{
    double dx = 0, dy = 0;       // body offset in pixels
    double tilt = 0;             // whole-body lean in degrees, clockwise
    double scale = 1;            // growing in when shown, shrinking when hidden
    double armLeft = 12;         // raise angle in degrees: 0 hangs down, 90 sideways, 180 up
    double armRight = 12;
    double flap = 0;             // wing beat or jet flame while flying, 0..1
    double headTilt = 0;         // degrees
    double headNod = 0;          // pixels down
    double eyeOpen = 1;          // 0 shut, 1 open, above 1 wide
    double lookX = 0, lookY = 0; // -1..1
    bool happyEyes = false;      // closed smiling eyes
    double mouth = 0;            // 0 shut .. 1 wide open
    double mood = 0.4;           // -1 frown .. 1 broad smile
    double brows = 0;            // -1 knitted .. 1 raised
    bool blush = false;
    Prop prop = Prop::None;
    double propT = 0;            // progress of the prop's own motion, 0..1

    bool operator==(const Pose &o) const;
    bool operator!=(const Pose &o) const { return !(*this == o); }
};
