#pragma once
// Process-wide pacing of the agent: tests shrink every animation and speech time, and turn
// real sound off; the programs keep the defaults.
namespace AgentTiming {

void SetScale(double scale);
// A duration of the character's own clock in real milliseconds.
int Scaled(int milliseconds);

void SetAudioEnabled(bool enabled);
// Enabled and the machine has an audio output (looked up once).
bool AudioAvailable();

} // namespace AgentTiming
