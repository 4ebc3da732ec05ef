// MMX rows of MaskTimeAlphaBlt: each byte of the start image moves toward the
// end image by clamp(time - mask byte, 0, 255), the mask byte at the same
// position giving that byte's start time. Every group is computed.
#include "blit/mmx_mix.h"
#include "blit/row_loops.h"

namespace qx {

void MaskTimeRowsMmx(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                     int rows, int dstStride, int startStride, int endStride, int maskStride,
                     int time) {
  // Below -32768 every weight is 0 anyway: hold the time there rather than let
  // its low 16 bits wrap to a late time.
  const short t = static_cast<short>(time < -32768 ? -32768 : time);
  const __m64 times = _mm_set1_pi16(t);
  const __m64 zero = _mm_setzero_si64();
  // time - m with 16-bit saturation, then clamped to 0..255 by an unsigned pack.
  auto weight = [times, zero](__m64 maskWords) {
    return _mm_unpacklo_pi8(_mm_packs_pu16(_mm_subs_pi16(times, maskWords), zero), zero);
  };
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    const BYTE* a = start;
    const BYTE* b = end;
    const BYTE* m = mask;
    int count = width;
    for (; count > 3; count -= 4, d += 12, a += 12, b += 12, m += 12) {
      const __m64 mLow = MmxLoad8(m);
      const __m64 mHigh = MmxLoad4(m + 8);
      const __m64 low =
          MmxMix8(MmxLoad8(a), MmxLoad8(b), weight(MmxWidenLow(mLow)), weight(MmxWidenHigh(mLow)));
      const __m64 high = MmxMix4(MmxLoad4(a + 8), MmxLoad4(b + 8), weight(MmxWidenLow(mHigh)));
      MmxStore8(d, low);
      MmxStore4(d + 8, high);
    }
    for (; count > 0; --count, d += 3, a += 3, b += 3, m += 3)
      MmxStore3(d, MmxMix4(MmxLoad3(a), MmxLoad3(b), weight(MmxWidenLow(MmxLoad3(m)))));
    dst += dstStride;
    start += startStride;
    end += endStride;
    mask += maskStride;
  }
  _mm_empty();
}

}  // namespace qx
