// ColorEllipse and ImageEllipse: the ellipse inscribed in a box, filled span
// pair by span pair from a midpoint walk, blended in integers. Spans are cut
// to the destination, and then to the columns whose bytes lie inside the
// buffer of every surface read, so no box, source or mask position reaches
// outside a buffer. A cut span is one run of bytes on each surface, blended
// by the row loops of the table in use where one gives the same bytes.
//
// The walk's decision terms are doubles, updated as they always were; its
// positions are counted in integers, so a step converts nothing back from
// floating point.
//
// The walk's work is bounded by what it can touch: a box whose rows or
// columns all miss the destination returns at once, and the walk stops as
// soon as no later step can reach the destination (its half-width only
// shrinks and its half-height only grows). Boxes beyond kEllipseMaxSide a
// side draw nothing.
#include "draw/ellipse_fill.h"

#include <stdint.h>
#include <string.h>

#include <atomic>

#include "blit/clip.h"
#include "blit/row_loops.h"
#include "frame/fpu_scope.h"
#include "qx_utility.h"

namespace {

std::atomic<uint64_t> walkSteps{0};

// Colour spans at least this many pixels wide go to the table's fill;
// narrower ones stay in the scalar loop here, which starts faster than the
// vector fills (they build their colour pattern on every call). Image spans
// always go to the table's blend.
constexpr int32_t kTableSpan = 64;

// A surface taking part in a fill: its buffer, stride, size, and the row base
// and column shift that map a destination span onto it.
struct Plane {
  BYTE* pixels;
  int64_t stride;
  int64_t size;      // bytes of pixel rows: height x stride
  int64_t rowBase;   // memory row of Y = 0
  int64_t colShift;  // added to a destination column
  int64_t width, height;
};

bool View24(const DibSurface* surface, qx::SurfaceView* view) {
  return qx::ViewSurface(surface, view) && view->bitCount == 24;
}

// The row base of a box corner at top-down row `top` whose height is
// boxHeight: height - (top + boxHeight / 2), truncated toward zero, as the
// walk's own centre row.
int64_t RowBase(int32_t height, int top, int boxHeight) {
  return (2 * int64_t{height} - 2 * int64_t{top} - boxHeight) / 2;
}

Plane PlaneOf(const qx::SurfaceView& v, int boxX, int cornerX, int cornerY, int boxHeight) {
  Plane p;
  p.pixels = v.pixels;
  p.stride = v.stride;
  p.size = int64_t{v.height} * v.stride;
  p.rowBase = RowBase(v.height, cornerY, boxHeight);
  p.colShift = int64_t{cornerX} - boxX;
  p.width = v.width;
  p.height = v.height;
  return p;
}

int64_t FloorDiv3(int64_t a) { return a >= 0 ? a / 3 : -((2 - a) / 3); }

// Cuts the destination columns [*lo, *hi) to those whose pixel in memory row
// `row` of p has its three bytes inside p's buffer: the offset
// row x stride + 3 (c + colShift) runs from 0 to size - 3. Sets *base to the
// offset of column 0 and returns whether any column is left.
bool Cut(const Plane& p, int64_t row, int64_t* lo, int64_t* hi, int64_t* base) {
  // Within the rows and the width, every pixel's bytes lie in its row.
  if (row >= 0 && row < p.height && *lo + p.colShift >= 0 && *hi + p.colShift <= p.width) {
    *base = row * p.stride + 3 * p.colShift;
    return *lo < *hi;
  }
  // Column offsets stay under 3 x 2^33 bytes, so no pixel of a row that
  // starts 2^40 bytes or more from the buffer is admitted.
  constexpr int64_t kFar = int64_t{1} << 40;
  int64_t rowStart;
  if (__builtin_mul_overflow(row, p.stride, &rowStart) || rowStart <= -kFar || rowStart >= kFar)
    return false;
  *base = rowStart + 3 * p.colShift;
  const int64_t first = -FloorDiv3(*base);  // ceil(-base / 3)
  const int64_t end = FloorDiv3(p.size - 3 - *base) + 1;
  if (*lo < first) *lo = first;
  if (*hi > end) *hi = end;
  return *lo < *hi;
}

bool Overlap(const Plane& a, const Plane& b) {
  const uintptr_t pa = reinterpret_cast<uintptr_t>(a.pixels);
  const uintptr_t pb = reinterpret_cast<uintptr_t>(b.pixels);
  return pa < pb + static_cast<uintptr_t>(b.size) && pb < pa + static_cast<uintptr_t>(a.size);
}

// d + ((t - d) * w >> shift), with the product taken as a 32-bit signed value
// (wrapping, as the processor's multiply does) and an arithmetic shift.
inline BYTE Mix(BYTE d, BYTE t, uint32_t w, int shift) {
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(t - d) * w);
  return static_cast<BYTE>(d + (product >> shift));
}

// Draws the span pair of Y over the destination columns [lo, hi): row(k, lo,
// hi) draws memory row rowBase + k of every plane. Pixels are blended one at
// a time and never read again, so the rows may be drawn one after the other,
// unless a surface read shares memory with the destination: then each column
// takes its lower memory row first, pixel by pixel, as the walk always did.
template <class Row>
void DrawPair(bool shared, int64_t Y, int32_t lo, int32_t hi, Row row) {
  if (!shared) {
    row(-Y, lo, hi);
    row(Y - 1, lo, hi);
    return;
  }
  for (int32_t c = lo; c < hi; ++c) {
    row(-Y, c, c + 1);
    row(Y - 1, c, c + 1);
  }
}

// The walk. Calls span(Y, first, end) for each drawn half-height Y with the
// destination columns [first, end) already cut to 0 .. W - 1.
template <class Span>
void WalkEllipse(int x, int y, int width, int height, int32_t W, int32_t H, Span span) {
  // A box without area draws nothing; for a zero height the walk itself never
  // changes Y, and a negative height is refused the same way.
  if (width <= 0 || height <= 0) return;
  if (width > qx::kEllipseMaxSide || height > qx::kEllipseMaxSide) return;
  const double rx = width / 2.0;
  const double ry = height / 2.0;
  double K = 1.0 / (ry / rx);
  K = K * K;
  // With the centre cx = x + rx, cy = y + ry and the half-width X = rx - n
  // after n steps inward, the span runs from cx - X = x + n to
  // cx + X = x + width - n; twice the centre row is 2y + height.
  const int64_t cy2 = 2 * int64_t{y} + height;
  // Y grows only while the decision terms hold 2K x Y^2 below 2 rx^2, so it
  // stays below ry + 1, and the memory rows b - Y and b + Y - 1 the walk can
  // reach lie within b - reach .. b + reach - 1 (reach keeps a row to spare
  // for rounding). A pixel outside columns 0 .. W - 1 and memory rows
  // 0 .. H - 1 is never admitted.
  const int64_t b = (2 * int64_t{H} - cy2) / 2;  // H - cy, truncated toward zero
  const int64_t reach = height / 2 + 2;
  int64_t left = x, right = int64_t{x} + width;
  if (b - reach >= H || b + reach - 1 < 0 || right <= 0 || left >= W) return;
  double X = rx, Y = 0;
  int64_t iy = 0, lastY = 0;
  double d1 = 2 * K - 2 * rx + 1;
  double d2 = K - 4 * rx + 2;
  uint64_t steps = 0;
  for (;;) {
    // Nothing later can be drawn once the span has left the columns (it only
    // narrows around cx) or both rows have left the surface (they only move
    // apart).
    if (right <= 0 || left >= W) break;
    if (b - iy < 0 && b + iy - 1 >= H) break;
    ++steps;
    // The columns were checked above.
    if (iy != lastY && cy2 - 2 * iy <= 2 * int64_t{H} && cy2 + 2 * iy >= 0) {
      lastY = iy;
      const int64_t lo = left < 0 ? 0 : left, hi = right > W ? W : right;
      if (lo < hi) span(iy, static_cast<int32_t>(lo), static_cast<int32_t>(hi));
    }
    if (d1 < 0) {
      Y = Y + 1;
      ++iy;
      d1 = d1 + 4 * K * Y + 2 * K;
      d2 = d2 + 4 * K * Y;
    } else if (d2 >= 0) {
      X = X - 1;
      ++left, --right;
      d1 = d1 - 4 * X;
      d2 = d2 - 4 * X + 2;
    } else {
      X = X - 1;
      Y = Y + 1;
      ++left, --right, ++iy;
      d1 = d1 + 4 * K * Y - 4 * X + 2 * K;
      d2 = d2 + 4 * K * Y - 4 * X + 2;
    }
    if (right <= left) break;  // X <= 0
  }
  walkSteps.fetch_add(steps, std::memory_order_relaxed);
}

}  // namespace

uint64_t qx::EllipseWalkSteps() { return walkSteps.load(std::memory_order_relaxed); }

extern "C" void QX_API ColorEllipse(DibSurface* dest, int x, int y, int width, int height,
                                    COLORREF colour, DibSurface* mask, int maskX, int maskY,
                                    int strength) {
  const qx::FpuScope fpu;
  qx::SurfaceView dv, mv;
  if (!View24(dest, &dv)) return;
  const bool masked = mask != nullptr;
  if (masked && !View24(mask, &mv)) return;
  const Plane d = PlaneOf(dv, x, x, y, height);
  const Plane m = masked ? PlaneOf(mv, x, maskX, maskY, height) : Plane{};
  const BYTE target[3] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                          static_cast<BYTE>(colour)};
  const uint32_t s = static_cast<uint32_t>(strength);
  const bool shared = masked && Overlap(d, m);
  const qx::FillRowsFn fill = qx::rowLoops->fillPlainPath;
  // The fills are given weights of 0 to 256 only (FillAlpha holds its alpha
  // there); other strengths stay in the scalar loop, which wraps as always.
  const bool tableFill = strength >= 0 && strength <= 256;

  auto row = [&](int64_t k, int64_t lo, int64_t hi) {
    int64_t od, om = 0;
    if (!Cut(d, d.rowBase + k, &lo, &hi, &od)) return;
    if (masked && !Cut(m, m.rowBase + k, &lo, &hi, &om)) return;
    BYTE* p = d.pixels + od + 3 * lo;
    const int32_t n = static_cast<int32_t>(hi - lo);
    // Copies the stores cannot alias, so they stay in registers.
    const BYTE b = target[0], g = target[1], r = target[2];
    const uint32_t weigh = s;
    if (!masked) {
      if (n >= kTableSpan && tableFill) return fill(p, n, 1, 0, strength, colour);
      for (BYTE* e = p + 3 * n; p < e; p += 3) {
        p[0] = Mix(p[0], b, weigh, 8);
        p[1] = Mix(p[1], g, weigh, 8);
        p[2] = Mix(p[2], r, weigh, 8);
      }
      return;
    }
    const BYTE* w = m.pixels + om + 3 * lo;
    for (BYTE* e = p + 3 * n; p < e; p += 3, w += 3) {
      const uint32_t weight = w[0] * weigh;
      if (w[0] == 0) continue;
      p[0] = Mix(p[0], b, weight, 16);
      p[1] = Mix(p[1], g, weight, 16);
      p[2] = Mix(p[2], r, weight, 16);
    }
  };
  WalkEllipse(x, y, width, height, dv.width, dv.height,
              [&](int64_t Y, int32_t lo, int32_t hi) { DrawPair(shared, Y, lo, hi, row); });
}

extern "C" void QX_API ImageEllipse(DibSurface* dest, int x, int y, int width, int height,
                                    DibSurface* source, int sourceX, int sourceY, DibSurface* mask,
                                    int maskX, int maskY, int strength) {
  const qx::FpuScope fpu;
  if (strength == 0) return;
  qx::SurfaceView dv, sv, mv;
  if (!View24(dest, &dv) || !View24(source, &sv)) return;
  const bool masked = mask != nullptr;
  if (masked && !View24(mask, &mv)) return;
  const Plane d = PlaneOf(dv, x, x, y, height);
  const Plane src = PlaneOf(sv, x, sourceX, sourceY, height);
  const Plane m = masked ? PlaneOf(mv, x, maskX, maskY, height) : Plane{};
  const uint32_t s = static_cast<uint32_t>(strength);
  const bool shared = Overlap(d, src) || (masked && Overlap(d, m));
  const qx::BlendRowsFn blend = qx::rowLoops->blendPlainPath;

  auto row = [&](int64_t k, int64_t lo, int64_t hi) {
    int64_t od, os, om = 0;
    if (!Cut(d, d.rowBase + k, &lo, &hi, &od) || !Cut(src, src.rowBase + k, &lo, &hi, &os)) return;
    if (masked && !Cut(m, m.rowBase + k, &lo, &hi, &om)) return;
    BYTE* p = d.pixels + od + 3 * lo;
    const BYTE* t = src.pixels + os + 3 * lo;
    const int32_t n = static_cast<int32_t>(hi - lo);
    if (!masked) {
      // A shared buffer comes a pixel at a time, and its source may lie a
      // byte or two from the destination: copied byte by byte in order.
      if (strength == 256 && shared)
        for (int32_t i = 0; i < 3 * n; ++i) p[i] = t[i];
      else if (strength == 256)
        memcpy(p, t, 3 * static_cast<size_t>(n));
      else
        blend(p, p, t, n, 1, 0, 0, 0, strength);
      return;
    }
    // The mask pixel takes part when its first and third bytes and the byte
    // after it are non-zero. The last pixel of a buffer has no byte after it;
    // there it is judged by its own two bytes.
    const int64_t maskOffset = om + 3 * lo;
    const BYTE* w = m.pixels + maskOffset;
    const bool lastHasNext = maskOffset + 3 * int64_t{n} < m.size;
    const bool full = strength == 256;
    const uint32_t weigh = s;
    for (int32_t i = 0; i < n; ++i, p += 3, t += 3, w += 3) {
      const bool nextClear = (i + 1 < n || lastHasNext) && w[3] == 0;
      if (w[0] == 0 || w[2] == 0 || nextClear) continue;
      // The weight is read for every byte: a mask that is the destination
      // itself changes under the writes.
      for (int c = 0; c < 3; ++c)
        p[c] = full ? Mix(p[c], t[c], w[0], 8) : Mix(p[c], t[c], w[0] * weigh, 16);
    }
  };
  WalkEllipse(x, y, width, height, dv.width, dv.height,
              [&](int64_t Y, int32_t lo, int32_t hi) { DrawPair(shared, Y, lo, hi, row); });
}
