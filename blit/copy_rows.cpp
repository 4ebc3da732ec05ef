#include "blit/row_loops.h"

#include <mmintrin.h>
#include <stdint.h>
#include <string.h>

namespace qx {
namespace {

// The moves are written out as MMX instructions: left to itself the compiler
// turns a copy through __m64 values into 32-bit integer moves.

// One group of 4 pixels: 12 bytes as an 8-byte and a 4-byte MMX move.
inline void Copy4Pixels(BYTE* d, const BYTE* s) {
  __asm__ volatile(
      "movq (%1), %%mm0\n\t"
      "movd 8(%1), %%mm1\n\t"
      "movq %%mm0, (%0)\n\t"
      "movd %%mm1, 8(%0)"
      :
      : "r"(d), "r"(s)
      : "memory", "mm0", "mm1");
}

// Four groups at once (48 bytes): all are read before any is written.
inline void Copy16Pixels(BYTE* d, const BYTE* s) {
  __asm__ volatile(
      "movq (%1), %%mm0\n\t"
      "movq 8(%1), %%mm1\n\t"
      "movq 16(%1), %%mm2\n\t"
      "movq 24(%1), %%mm3\n\t"
      "movq 32(%1), %%mm4\n\t"
      "movq 40(%1), %%mm5\n\t"
      "movq %%mm0, (%0)\n\t"
      "movq %%mm1, 8(%0)\n\t"
      "movq %%mm2, 16(%0)\n\t"
      "movq %%mm3, 24(%0)\n\t"
      "movq %%mm4, 32(%0)\n\t"
      "movq %%mm5, 40(%0)"
      :
      : "r"(d), "r"(s)
      : "memory", "mm0", "mm1", "mm2", "mm3", "mm4", "mm5");
}

}  // namespace

void CopyRowsMmx(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride) {
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    const BYTE* s = src;
    int count = width;
    // Four groups are read before any is written, which is the same as group
    // by group unless the destination lies less than four groups to the right
    // of the source in the same memory (a row copied onto itself): then a
    // group has to read what the ones before it wrote.
    const uintptr_t ahead = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s);
    if (ahead == 0 || ahead >= 48) {
      while (count > 15) {
        Copy16Pixels(d, s);
        d += 48;
        s += 48;
        count -= 16;
      }
    }
    while (count > 3) {
      Copy4Pixels(d, s);
      d += 12;
      s += 12;
      count -= 4;
    }
    while (count > 0) {
      memcpy(d, s, 2);
      d[2] = s[2];
      d += 3;
      s += 3;
      --count;
    }
    dst += dstStride;
    src += srcStride;
  }
  _mm_empty();
}

}  // namespace qx
