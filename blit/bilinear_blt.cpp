// Area-weighted scaling of one 24-bit rectangle into another. Each
// destination pixel averages the source pixels under its footprint, weighted
// by covered area in 1/256-pixel units, with 64-bit sums. Integer only.
#include <limits.h>
#include <stdint.h>

#include "blit/clip.h"
#include "blit/row_loops.h"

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

namespace {

// One destination pixel from footprint [x0, x1) x [y0, y1) of the source, with
// 64-bit sums; no source pixel covered, and the pixel keeps its bytes.
void Pixel64(BYTE* out, const BYTE* srcBottom, int srcStride, int64_t x0, int64_t x1, int64_t y0,
             int64_t y1) {
  const int64_t kEnd = (y1 + 128) / 256, lEnd = (x1 + 128) / 256;
  uint64_t weights = 0, blue = 0, green = 0, red = 0;
  for (int64_t k = y0 / 256; k < kEnd; ++k) {
    const int64_t wy = Min(256 * (k + 1), y1) - Max(256 * k, y0);
    const BYTE* p = srcBottom + k * srcStride + 3 * (x0 / 256);
    for (int64_t l = x0 / 256; l < lEnd; ++l, p += 3) {
      const int64_t wx = Min(256 * (l + 1), x1) - Max(256 * l, x0);
      const uint64_t w = static_cast<uint64_t>((wx * wy) >> 8);
      weights += w;
      blue += w * p[0];
      green += w * p[1];
      red += w * p[2];
    }
  }
  if (weights == 0) return;
  out[0] = Quotient(blue, weights);
  out[1] = Quotient(green, weights);
  out[2] = Quotient(red, weights);
}

}  // namespace

// The loop of the MMX table: every footprint edge and sum in 64 bits, three
// divisions a pixel.
void qx::BilinearRowsPlain(BYTE* dstRow, int dstStride, int width, int height,
                           const BYTE* srcBottom, int srcStride, int srcWidth, int srcHeight) {
  for (int i = 0; i < height; ++i, dstRow += dstStride) {
    const int64_t y0 = Edge(i, srcHeight, height), y1 = Edge(i + 1, srcHeight, height);
    BYTE* out = dstRow;
    int64_t x1 = 0;  // each footprint starts where the one to its left ended
    for (int j = 0; j < width; ++j, out += 3) {
      const int64_t x0 = x1;
      x1 = Edge(j + 1, srcWidth, width);
      Pixel64(out, srcBottom, srcStride, x0, x1, y0, y1);
    }
  }
}

namespace {

// One footprint edge pair along an axis, in 1/256 pixel: source pixels first
// to end - 1, the first and last of them covered wFirst and wLast (256 in
// between); count 0 when no pixel is covered enough to count.
struct Span {
  int32_t first, count, wFirst, wLast;
  int32_t e0, e1;
  uint32_t w[3];  // each pixel's width, for footprints of 1 to 3 pixels
};

// The span of footprint [e0, e1): the same pixels and widths the 64-bit loop
// takes, min(256 (l + 1), e1) - max(256 l, e0) for pixel l.
inline Span SpanOf(int32_t e0, int32_t e1) {
  const int32_t first = e0 / 256, end = (e1 + 128) / 256;
  Span s{first, end - first, 0, 0, e0, e1, {0, 0, 0}};
  if (s.count <= 0) return Span{first, 0, 0, 0, e0, e1, {0, 0, 0}};
  auto width = [e0, e1](int32_t l) {
    return (256 * (l + 1) < e1 ? 256 * (l + 1) : e1) - (256 * l > e0 ? 256 * l : e0);
  };
  s.wFirst = width(first);
  s.wLast = width(end - 1);
  if (s.count <= 3) {
    s.w[0] = static_cast<uint32_t>(s.wFirst);
    s.w[1] = s.count == 3 ? 256 : static_cast<uint32_t>(s.wLast);
    s.w[2] = static_cast<uint32_t>(s.wLast);
  }
  return s;
}

// floor(sum / weights): a shift for a power of two, else through a
// reciprocal of 32 bits, whose estimate is at most two below the quotient;
// the steps up make it exact.
struct Divider {
  uint32_t weights = 0, reciprocal = 0;
  int shift = -1;
  void Set(uint32_t w) {
    weights = w;
    shift = (w & (w - 1)) == 0 ? __builtin_ctz(w) : -1;
    reciprocal = w == 1 ? 0xFFFFFFFFu : 0xFFFFFFFFu / w;
  }
  uint32_t Divide(uint32_t sum) const {
    if (shift >= 0) return sum >> shift;
    uint32_t q = static_cast<uint32_t>((uint64_t{sum} * reciprocal) >> 32);
    while (sum - q * weights >= weights) ++q;
    return q;
  }
};

// floor(sum / weights) for the footprints of 1 to 3 pixels a side: weights
// of at most 9 x 256 and sums of at most 255 x weights. With m = ceil(2^32 /
// weights), m x weights - 2^32 = e < weights and sum x e < 255 x 2304^2 <
// 2^32, so (sum x m) >> 32 is the quotient exactly; powers of two shift.
struct TapDivider {
  uint32_t weights = 0, m = 0;
  int shift = 0;
  void Set(uint32_t w) {
    weights = w;
    shift = (w & (w - 1)) == 0 ? __builtin_ctz(w) : -1;
    m = shift >= 0 ? 0 : 0xFFFFFFFFu / w + 1;
  }
  uint32_t Divide(uint32_t sum) const {
    return shift >= 0 ? sum >> shift : static_cast<uint32_t>((uint64_t{sum} * m) >> 32);
  }
};

// Dividers for the last weights met, by their low bits: footprints of mixed
// sizes bring a few weights back again and again.
struct Dividers {
  TapDivider slot[16];
  Divider any;  // for larger footprints
  const TapDivider& For(uint32_t weights) {
    TapDivider& d = slot[weights & 15];
    if (d.weights != weights) d.Set(weights);
    return d;
  }
};

// One pixel from a footprint of R rows and C columns of source pixels (1 to
// 3 each): the sums of the general loop, with the taps unrolled.
template <int R, int C>
inline void Taps(BYTE* out, const BYTE* line, ptrdiff_t stride, const Span& rows, const Span& cols,
                 Dividers& dividers) {
  if (R == 1 && C == 1) {
    // One source pixel: w * p / w is p, for any weight above 0.
    if (((cols.w[0] * rows.w[0]) >> 8) != 0) {
      out[0] = line[0];
      out[1] = line[1];
      out[2] = line[2];
    }
    return;
  }
  uint32_t weights = 0, blue = 0, green = 0, red = 0;
  for (int k = 0; k < R; ++k, line += stride) {
    for (int l = 0; l < C; ++l) {
      const uint32_t w = (cols.w[l] * rows.w[k]) >> 8;
      weights += w;
      blue += w * line[3 * l];
      green += w * line[3 * l + 1];
      red += w * line[3 * l + 2];
    }
  }
  if (weights == 0) return;
  const TapDivider& d = dividers.For(weights);
  out[0] = static_cast<BYTE>(d.Divide(blue));
  out[1] = static_cast<BYTE>(d.Divide(green));
  out[2] = static_cast<BYTE>(d.Divide(red));
}

// Any footprint under 65536 source pixels, with 32-bit sums.
inline void AnyTaps(BYTE* out, const BYTE* line, ptrdiff_t stride, const Span& rows, const Span& c,
                    Dividers& dividers) {
  uint32_t weights = 0, blue = 0, green = 0, red = 0;
  for (int k = 0; k < rows.count; ++k, line += stride) {
    const uint32_t wy = static_cast<uint32_t>(k == 0                ? rows.wFirst
                                              : k == rows.count - 1 ? rows.wLast
                                                                    : 256);
    const BYTE* p = line;
    for (int l = 0; l < c.count; ++l, p += 3) {
      const uint32_t wx = static_cast<uint32_t>(l == 0             ? c.wFirst
                                                : l == c.count - 1 ? c.wLast
                                                                   : 256);
      const uint32_t w = (wx * wy) >> 8;
      weights += w;
      blue += w * p[0];
      green += w * p[1];
      red += w * p[2];
    }
  }
  if (weights == 0) return;
  Divider& d = dividers.any;
  if (d.weights != weights) d.Set(weights);
  out[0] = static_cast<BYTE>(d.Divide(blue));
  out[1] = static_cast<BYTE>(d.Divide(green));
  out[2] = static_cast<BYTE>(d.Divide(red));
}

// One row of a block of columns, footprints R source rows high (0: any).
template <int R>
void RowOfBlock(BYTE* out, const BYTE* srcRow, const BYTE* srcBottom, int srcStride,
                const Span* columns, int n, const Span& rows, Dividers& dividers) {
  const ptrdiff_t stride = srcStride;
  for (int j = 0; j < n; ++j, out += 3) {
    const Span& c = columns[j];
    const BYTE* line = srcRow + 3 * static_cast<ptrdiff_t>(c.first);
    switch (R == 0 ? 0 : c.count) {
      case 1: Taps<R, 1>(out, line, stride, rows, c, dividers); continue;
      case 2: Taps<R, 2>(out, line, stride, rows, c, dividers); continue;
      case 3: Taps<R, 3>(out, line, stride, rows, c, dividers); continue;
      default: break;
    }
    if (c.count <= 0) continue;
    if (int64_t{c.count} * rows.count >= 65536) {
      Pixel64(out, srcBottom, srcStride, c.e0, c.e1, rows.e0, rows.e1);
      continue;
    }
    AnyTaps(out, line, stride, rows, c, dividers);
  }
}

// An exact 2:1 in both directions: every footprint is 2 x 2 whole pixels of
// weight 256 each, so a byte is floor(sum of four / 4).
void HalveRows(BYTE* dstRow, int dstStride, int width, int height, const BYTE* srcBottom,
               int srcStride) {
  for (int i = 0; i < height; ++i, dstRow += dstStride) {
    const BYTE* low = srcBottom + static_cast<ptrdiff_t>(2 * i) * srcStride;
    const BYTE* high = low + srcStride;
    BYTE* out = dstRow;
    for (int j = 0; j < width; ++j, out += 3, low += 6, high += 6)
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<BYTE>((low[c] + low[c + 3] + high[c] + high[c + 3]) >> 2);
  }
}

}  // namespace

// The loop of the vector tables: the same sums, with the footprints of a call's
// columns worked out once, 32-bit sums where a footprint is small enough for
// them (under 65536 source pixels, each weight at most 256 and each byte at
// most 255) and one reciprocal for a pixel's three quotients, kept while the
// weights repeat. Surfaces whose positions need more than 31 bits, and large
// footprints, go the 64-bit way.
void qx::BilinearRowsTabled(BYTE* dstRow, int dstStride, int width, int height,
                            const BYTE* srcBottom, int srcStride, int srcWidth, int srcHeight) {
  // A source sharing memory with the destination is read in the plain loop's
  // order, pixel after pixel: this loop goes by blocks of columns.
  const uintptr_t d0 = reinterpret_cast<uintptr_t>(dstRow),
                  d1 = d0 + static_cast<uintptr_t>(height - 1) * dstStride + 3u * width;
  const uintptr_t s0 = reinterpret_cast<uintptr_t>(srcBottom),
                  s1 = s0 + static_cast<uintptr_t>(srcHeight - 1) * srcStride + 3u * srcWidth;
  if ((d0 < s1 && s0 < d1) || srcWidth >= (1 << 22) || srcHeight >= (1 << 22)) {
    BilinearRowsPlain(dstRow, dstStride, width, height, srcBottom, srcStride, srcWidth, srcHeight);
    return;
  }
  if (srcWidth == 2 * width && srcHeight == 2 * height) {
    HalveRows(dstRow, dstStride, width, height, srcBottom, srcStride);
    return;
  }
  constexpr int kBlock = 512;
  Span columns[kBlock];
  Dividers dividers;
  for (int block = 0; block < width; block += kBlock) {
    const int n = width - block < kBlock ? width - block : kBlock;
    int32_t x1 = static_cast<int32_t>(Edge(block, srcWidth, width));
    for (int j = 0; j < n; ++j) {
      const int32_t x0 = x1;
      x1 = static_cast<int32_t>(Edge(block + j + 1, srcWidth, width));
      columns[j] = SpanOf(x0, x1);
    }
    BYTE* rowOut = dstRow + 3 * static_cast<ptrdiff_t>(block);
    for (int i = 0; i < height; ++i, rowOut += dstStride) {
      const Span rows = SpanOf(static_cast<int32_t>(Edge(i, srcHeight, height)),
                               static_cast<int32_t>(Edge(i + 1, srcHeight, height)));
      if (rows.count <= 0) continue;
      const BYTE* srcRow = srcBottom + static_cast<ptrdiff_t>(rows.first) * srcStride;
      switch (rows.count) {
        case 1:
          RowOfBlock<1>(rowOut, srcRow, srcBottom, srcStride, columns, n, rows, dividers);
          break;
        case 2:
          RowOfBlock<2>(rowOut, srcRow, srcBottom, srcStride, columns, n, rows, dividers);
          break;
        case 3:
          RowOfBlock<3>(rowOut, srcRow, srcBottom, srcStride, columns, n, rows, dividers);
          break;
        default: RowOfBlock<0>(rowOut, srcRow, srcBottom, srcStride, columns, n, rows, dividers);
      }
    }
  }
}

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
  qx::rowLoops->bilinearRows(dstRow, d.stride, width, height, srcBottom, s.stride, srcWidth,
                             srcHeight);
}
