// Bounds of the IME text record. Every write stays inside the record's arrays
// whatever its counts hold: lengths and counts are read through these limits.
#pragma once
#include "qx_utility.h"

namespace qx {

constexpr int kImeTextMax = 255;    // bytes of text before the terminator
constexpr int kImeClauseMax = 512;  // entries of a clause array

inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The capacity in force: the record's, held to 0..255.
inline int ImeCapacity(const ImeTextRecord& r) { return ClampInt(r.capacity, 0, kImeTextMax); }

}  // namespace qx
