// The ellipse walk's limits and its step counter, shared with the tests.
#pragma once
#include <stdint.h>

namespace qx {

// Boxes wider or taller than this draw nothing: the walk takes one step per
// pixel of half-width and half-height, and past this size no surface a 32-bit
// host can hold would see more than a handful of rows.
constexpr int kEllipseMaxSide = 1 << 24;

// Steps the ellipse walk has taken in this process (all threads, not exact
// under concurrency); only tests read it.
uint64_t EllipseWalkSteps();

}  // namespace qx
