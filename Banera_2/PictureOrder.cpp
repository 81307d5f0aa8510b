/*
 * Builds one shuffled pass of picture numbers with the process-wide generator.
 */
#include "PictureOrder.h"

#include "Application.h"

#include <utility>

namespace PICGAME_NS {

void BuildPictureOrder(std::vector<int> &order, int n)
{
    order.clear();
    // n = 3 gives 3, 2, 1 before shuffling.
    for (int number = 1; number <= n; ++number)
        order.insert(order.begin(), number);
    for (int k = 1; k < static_cast<int>(order.size()); ++k)
        std::swap(order[k], order[Random(k + 1)]);
}

} // namespace PICGAME_NS
