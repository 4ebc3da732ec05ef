// The wrapping byte mix every scalar loop shares.
#pragma once
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

namespace {

// d + floor((s - d) * w / 256) on signed 32-bit integers, kept to 8 bits.
// The product wraps instead of overflowing for weights far out of range. Its
// bits 8 to 15 depend only on the low 16 bits of s - d and of w, so this is
// also the byte the 16-bit lanes of the MMX and vector loops give, for every
// weight. Internal to each file: the vector files, built for other
// instruction sets, keep their own copy.
inline BYTE MixByte(int d, int s, int w) {
  const int32_t product =
      static_cast<int32_t>(static_cast<uint32_t>(s - d) * static_cast<uint32_t>(w));
  return static_cast<BYTE>(d + (product >> 8));
}

}  // namespace

}  // namespace qx
