// MMX rows of AlphaBlendBlt and FillAlpha: 4 pixels (12 bytes, one 8-byte and
// one 4-byte load) per step, then the row's last 1 to 3 pixels one at a time.
#include "blit/mmx_mix.h"
#include "blit/row_loops.h"

namespace qx {

void BlendRowsMmx(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                  int dstStride, int firstStride, int secondStride, int alpha) {
  const __m64 w = _mm_set1_pi16(static_cast<short>(alpha));
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    const BYTE* a = first;
    const BYTE* b = second;
    int count = width;
    for (; count > 3; count -= 4, d += 12, a += 12, b += 12) {
      MmxStore8(d, MmxMix8(MmxLoad8(a), MmxLoad8(b), w, w));
      MmxStore4(d + 8, MmxMix4(MmxLoad4(a + 8), MmxLoad4(b + 8), w));
    }
    for (; count > 0; --count, d += 3, a += 3, b += 3)
      MmxStore3(d, MmxMix4(MmxLoad3(a), MmxLoad3(b), w));
    dst += dstStride;
    first += firstStride;
    second += secondStride;
  }
  _mm_empty();
}

void FillRowsMmx(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour) {
  // c + (d - c) * (256 - alpha) / 256 rounded down is d + (c - d) * alpha / 256
  // rounded down: the plain loop's bytes.
  const int dstWeight = 256 - alpha;
  const int blue = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, red = colour & 0xFF;
  // Bytes 0-7 and 8-11 of a 4-pixel group: B G R B G R B G | R B G R.
  const __m64 low =
      _mm_setr_pi8(static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red),
                   static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red),
                   static_cast<char>(blue), static_cast<char>(green));
  const __m64 high = _mm_setr_pi8(static_cast<char>(red), static_cast<char>(blue),
                                  static_cast<char>(green), static_cast<char>(red), 0, 0, 0, 0);
  const __m64 w = _mm_set1_pi16(static_cast<short>(dstWeight));
  for (int row = 0; row < rows; ++row) {
    BYTE* d = dst;
    int count = width;
    for (; count > 3; count -= 4, d += 12) {
      MmxStore8(d, MmxMix8(low, MmxLoad8(d), w, w));
      MmxStore4(d + 8, MmxMix4(high, MmxLoad4(d + 8), w));
    }
    for (; count > 0; --count, d += 3) MmxStore3(d, MmxMix4(low, MmxLoad3(d), w));
    dst += stride;
  }
  _mm_empty();
}

}  // namespace qx
