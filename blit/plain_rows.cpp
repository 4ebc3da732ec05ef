// The scalar plain loops of the MMX table: one byte at a time, in order.
#include "blit/mix_byte.h"
#include "blit/row_loops.h"

namespace qx {

// alpha is the share of second: 0 leaves first, 256 gives second exactly, and 64 takes a byte from
// 10 toward 50 to 20.
void BlendRowsPlain(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                    int dstStride, int firstStride, int secondStride, int alpha) {
  for (int row = 0; row < rows; ++row) {
    for (int i = 0; i < 3 * width; ++i) dst[i] = MixByte(first[i], second[i], alpha);
    dst += dstStride;
    first += firstStride;
    second += secondStride;
  }
}

void FillRowsPlain(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour) {
  // A COLORREF holds red in its low byte, while pixels are stored blue first, so the bytes are
  // taken from the top down.
  const BYTE bgr[3] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                       static_cast<BYTE>(colour)};
  for (int r = 0; r < rows; ++r, dst += stride)
    for (BYTE* p = dst; p < dst + 3 * width; p += 3)
      for (int c = 0; c < 3; ++c) p[c] = MixByte(p[c], bgr[c], alpha);
}

void AddRowsPlain(BYTE* row, int bytesPerRow, int rows, int stride, unsigned value) {
  for (int r = 0; r < rows; ++r, row += stride) {
    for (int i = 0; i < bytesPerRow; ++i) {
      // The sum is formed in an unsigned int so that it can pass 255 before the clamp: 250 + 10
      // gives 260, stored as 255.
      const unsigned sum = row[i] + value;
      row[i] = static_cast<BYTE>(sum > 255 ? 255 : sum);
    }
  }
}

}  // namespace qx
