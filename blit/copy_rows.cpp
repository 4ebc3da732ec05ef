#include "blit/copy_rows.h"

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

// Four groups in one step, each read and then written before the next is
// read: on a row copied onto itself a group sees what the one before it wrote,
// exactly as group by group.
inline void Copy16Pixels(BYTE* d, const BYTE* s) {
  __asm__ volatile(
      "movq (%1), %%mm0\n\t"
      "movd 8(%1), %%mm1\n\t"
      "movq %%mm0, (%0)\n\t"
      "movd %%mm1, 8(%0)\n\t"
      "movq 12(%1), %%mm2\n\t"
      "movd 20(%1), %%mm3\n\t"
      "movq %%mm2, 12(%0)\n\t"
      "movd %%mm3, 20(%0)\n\t"
      "movq 24(%1), %%mm4\n\t"
      "movd 32(%1), %%mm5\n\t"
      "movq %%mm4, 24(%0)\n\t"
      "movd %%mm5, 32(%0)\n\t"
      "movq 36(%1), %%mm6\n\t"
      "movd 44(%1), %%mm7\n\t"
      "movq %%mm6, 36(%0)\n\t"
      "movd %%mm7, 44(%0)"
      :
      : "r"(d), "r"(s)
      : "memory", "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7");
}

}  // namespace

void CopyRows(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride) {
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    const BYTE* s = src;
    int count = width;
    while (count > 15) {
      Copy16Pixels(d, s);
      d += 48;
      s += 48;
      count -= 16;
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
