/*
 * Gives what it marks default visibility, so the shared library exports it.
 */
#pragma once
#define TUVILA_SYSTEM_EXPORT __attribute__((visibility("default")))
