#include "blit/copy_rows.h"

#include <mmintrin.h>
#include <stdint.h>
#include <string.h>

namespace qx {

void CopyRows(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride) {
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    const BYTE* s = src;
    int count = width;
    while (count > 3) {
      __m64 low;
      int32_t word;
      memcpy(&low, s, 8);
      memcpy(&word, s + 8, 4);
      const __m64 high = _mm_cvtsi32_si64(word);
      memcpy(d, &low, 8);
      const int32_t tail = _mm_cvtsi64_si32(high);
      memcpy(d + 8, &tail, 4);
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
