#pragma once
// Frames of the two looping pictures beside the counters: a child cheering after a correct
// answer and a gently sad one after a wrong answer.
#include <QImage>
#include <vector>

std::vector<QImage> CheeringFrames(); // 94 x 118
std::vector<QImage> SadFrames();      // 96 x 119
