// MMX rows of MaskAlphaBlt2: each destination byte moves toward the source
// byte by the mask byte at the same position (scaled by the level unless it
// is 255 or 256). Groups of 4 pixels test their 12 mask bytes first.
#include <stdint.h>
#include <string.h>

#include "blit/mmx_mix.h"
#include "blit/row_loops.h"

namespace qx {

namespace {

// Full: level 255 or 256, weights are the mask bytes and all-255 groups copy.
template <bool Full>
void Rows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows, int dstStride,
          int srcStride, int maskStride, int level) {
  const __m64 levelWords = _mm_set1_pi16(static_cast<short>(level));
  // Mask bytes widened to words, scaled to floor(m * level / 256) when needed.
  auto weight = [levelWords](__m64 words) {
    return Full ? words : _mm_srli_pi16(_mm_mullo_pi16(words, levelWords), 8);
  };
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    const BYTE* s = src;
    const BYTE* m = mask;
    int count = width;
    for (; count > 3; count -= 4, d += 12, s += 12, m += 12) {
      uint32_t m0, m1, m2;
      memcpy(&m0, m, 4);
      memcpy(&m1, m + 4, 4);
      memcpy(&m2, m + 8, 4);
      if ((m0 | m1 | m2) == 0) continue;
      if (Full && (m0 & m1 & m2) == ~uint32_t{0}) {
        MmxStore8(d, MmxLoad8(s));
        MmxStore4(d + 8, MmxLoad4(s + 8));
        continue;
      }
      const __m64 mLow = MmxLoad8(m);
      const __m64 mHigh = _mm_cvtsi32_si64(static_cast<int32_t>(m2));
      MmxStore8(d, MmxMix8(MmxLoad8(d), MmxLoad8(s), weight(MmxWidenLow(mLow)),
                           weight(MmxWidenHigh(mLow))));
      MmxStore4(d + 8, MmxMix4(MmxLoad4(d + 8), MmxLoad4(s + 8), weight(MmxWidenLow(mHigh))));
    }
    for (; count > 0; --count, d += 3, s += 3, m += 3)
      MmxStore3(d, MmxMix4(MmxLoad3(d), MmxLoad3(s), weight(MmxWidenLow(MmxLoad3(m)))));
    dst += dstStride;
    src += srcStride;
    mask += maskStride;
  }
  _mm_empty();
}

}  // namespace

void MaskAlphaRowsMmx(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                      int dstStride, int srcStride, int maskStride, int level) {
  if (level == 256 || level == 255)
    Rows<true>(dst, src, mask, width, rows, dstStride, srcStride, maskStride, level);
  else
    Rows<false>(dst, src, mask, width, rows, dstStride, srcStride, maskStride, level);
}

}  // namespace qx
