#pragma once
// One pass through the package's pictures: every number from 1 to N once, shuffled.
#include "Variant.h"
#include <vector>

namespace PICGAME_NS {

// Refills order with N, N-1, ..., 1 and shuffles it with the process-wide random generator,
// swapping each position k (from 1) with a random one of the positions 0..k. N <= 0 leaves it empty.
void BuildPictureOrder(std::vector<int> &order, int n);

} // namespace PICGAME_NS
