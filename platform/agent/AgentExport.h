#pragma once
// The agent objects cross the plug-in boundary, so they stay visible to hidden-visibility plug-ins.
#define TUVILA_AGENT_EXPORT __attribute__((visibility("default")))
