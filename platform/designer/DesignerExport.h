/*
 * Gives marked functions default visibility, so they are exported from the shared library.
 */
#pragma once
#define TUVILA_DESIGNER_EXPORT __attribute__((visibility("default")))
