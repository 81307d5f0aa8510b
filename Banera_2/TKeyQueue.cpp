/*
 * Every operation holds the same mutex for its whole body, so a push on one thread and a pop on
 * another never see the deque half-changed, and characters leave in the order they were pushed.
 */
#include "TKeyQueue.h"

namespace PICGAME_NS {

void TKeyQueue::Push(char key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    keys_.push_back(key);
}

bool TKeyQueue::Pop(char &key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (keys_.empty())
        return false;
    key = keys_.front();
    keys_.pop_front();
    return true;
}

bool TKeyQueue::Empty() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_.empty();
}

void TKeyQueue::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    keys_.clear();
}

} // namespace PICGAME_NS
