// Area-weighted scaling of one 24-bit rectangle into another. Each
// destination pixel averages the source pixels under its footprint, weighted
// by covered area in 1/256-pixel units, with 64-bit sums. Integer only.
#include <limits.h>
#include <stdint.h>

#include "blit/clip.h"

namespace {

// The first byte of a rectangle with a positive size, entered at its bottom
// row, when every byte from there to the end of its top row lies within the
// pixel rows; null otherwise. A rectangle that leaves its surface sideways
// but stays within the rows is addressed as it stands.
BYTE* RectangleStart(const qx::SurfaceView& v, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || height > v.height) return nullptr;
  const int64_t size = int64_t{v.stride} * v.height;
  int64_t rows;
  if (__builtin_mul_overflow(int64_t{v.height} - y - height, int64_t{v.stride}, &rows))
    return nullptr;
  const int64_t first = rows + 3 * int64_t{x};
  if (first < 0 || first >= size) return nullptr;
  if (first + (int64_t{height} - 1) * v.stride + 3 * int64_t{width} > size) return nullptr;
  return v.pixels + first;
}

// Footprint edge n / parts of a span of `span` pixels, in 1/256 pixel. Taken
// in 64 bits so large surfaces cannot wrap the product.
inline int64_t Edge(int64_t n, int64_t span, int64_t parts) {
  const int64_t whole = n * span;
  // 32-bit division where it suffices: a 64-bit one is a library call on x86.
  if (whole <= INT32_MAX / 256)
    return static_cast<int32_t>(256 * whole) / static_cast<int32_t>(parts);
  // floor(256 * whole / parts) without forming 256 * whole, which could pass
  // 2^63 for spans near 2^30 pixels.
  return whole / parts * 256 + whole % parts * 256 / parts;
}

inline BYTE Quotient(uint64_t sum, uint64_t weights) {
  if ((sum | weights) <= UINT32_MAX)
    return static_cast<BYTE>(static_cast<uint32_t>(sum) / static_cast<uint32_t>(weights));
  return static_cast<BYTE>(sum / weights);
}

inline int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }
inline int64_t Max(int64_t a, int64_t b) { return a > b ? a : b; }

}  // namespace

// The rectangles are not clipped: one with no area, or one whose bytes would
// reach outside its surface's pixel rows, makes the call draw nothing.
extern "C" void QX_API BilinearBlt(DibSurface* dst, int x, int y, int width, int height,
                                   DibSurface* src, int srcX, int srcY, int srcWidth,
                                   int srcHeight) {
  qx::SurfaceView d, s;
  if (!qx::ViewSurface(dst, &d) || !qx::ViewSurface(src, &s)) return;
  if (d.bitCount != 24 || s.bitCount != 24) return;
  BYTE* dstRow = RectangleStart(d, x, y, width, height);
  const BYTE* srcBottom = RectangleStart(s, srcX, srcY, srcWidth, srcHeight);
  if (dstRow == nullptr || srcBottom == nullptr) return;
  for (int i = 0; i < height; ++i, dstRow += d.stride) {
    const int64_t y0 = Edge(i, srcHeight, height), y1 = Edge(i + 1, srcHeight, height);
    const int64_t kEnd = (y1 + 128) / 256;
    BYTE* out = dstRow;
    int64_t x1 = 0;  // each footprint starts where the one to its left ended
    for (int j = 0; j < width; ++j, out += 3) {
      const int64_t x0 = x1;
      x1 = Edge(j + 1, srcWidth, width);
      const int64_t lEnd = (x1 + 128) / 256;
      uint64_t weights = 0, blue = 0, green = 0, red = 0;
      for (int64_t k = y0 / 256; k < kEnd; ++k) {
        const int64_t wy = Min(256 * (k + 1), y1) - Max(256 * k, y0);
        const BYTE* p = srcBottom + k * s.stride + 3 * (x0 / 256);
        for (int64_t l = x0 / 256; l < lEnd; ++l, p += 3) {
          const int64_t wx = Min(256 * (l + 1), x1) - Max(256 * l, x0);
          const uint64_t w = static_cast<uint64_t>((wx * wy) >> 8);
          weights += w;
          blue += w * p[0];
          green += w * p[1];
          red += w * p[2];
        }
      }
      if (weights == 0) continue;
      out[0] = Quotient(blue, weights);
      out[1] = Quotient(green, weights);
      out[2] = Quotient(red, weights);
    }
  }
}
