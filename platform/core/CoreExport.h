#pragma once
// Symbols of the shared platform libraries stay visible even to plug-ins built with hidden
// visibility: exception type information must be one and the same on both sides.
#define TUVILA_CORE_EXPORT __attribute__((visibility("default")))
