#pragma once
#include "Sampler.h"

#include <QImage>

// An animal that hops: it crouches, springs up stretched, lands squashed and settles, rocking
// from side to side, with a shadow that shrinks while it is in the air. The first and the last
// frame are the resting pose, so the animation ends calmly when played once and loops cleanly.
class AnimalAnimation
{
public:
    // `variant` varies the hop height and the rocking direction from picture to picture.
    AnimalAnimation(const QImage &animal, int size, int variant);

    static int frameCount();
    QImage frame(int index) const;

private:
    struct Pose
    {
        float hop; // pixels above the ground
        float stretch;
        float tilt; // radians
    };

    Pose pose(int index) const;
    void drawShadow(QImage &image, const Pose &pose) const;
    void drawAnimal(QImage &image, const Pose &pose) const;

    Sampler m_animal;
    int m_size;
    float m_scale;
    float m_ground;
    float m_hopHeight;
    float m_tiltDirection;
};
