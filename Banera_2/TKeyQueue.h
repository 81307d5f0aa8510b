#pragma once
// Typed characters on their way from the window (GUI thread) to the worker. One lock guards
// every access, held for a single push, pop, test or clearing.
#include "Variant.h"
#include <deque>
#include <mutex>

namespace PICGAME_NS {

class TKeyQueue
{
public:
    void Push(char key);
    // Takes the oldest character; false when the queue is empty.
    bool Pop(char &key);
    bool Empty() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<char> keys_;
};

} // namespace PICGAME_NS
