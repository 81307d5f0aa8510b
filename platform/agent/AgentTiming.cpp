#include "AgentTiming.h"

#include "AgentAudio.h"

#include <cmath>

namespace {
double scale_ = 1.0;
bool audioEnabled_ = true;
} // namespace

namespace AgentTiming {

void SetScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }

int Scaled(int milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    return static_cast<int>(std::lround(milliseconds * scale_));
}

void SetAudioEnabled(bool enabled) { audioEnabled_ = enabled; }

bool AudioAvailable()
{
    // Without a device, playing neither fails nor ends: do not even try.
    if (!audioEnabled_)
        return false;
    static const bool hasOutput = AgentAudio::Instance() && AgentAudio::Instance()->OutputAvailable();
    return hasOutput;
}

} // namespace AgentTiming
