// ColorEllipse and ImageEllipse: the ellipse inscribed in a box, filled span
// pair by span pair from a midpoint walk in doubles, blended per pixel in
// integers. Spans are cut to the destination; every pixel address, on every
// surface read, is checked against that surface's buffer before anything is
// written, so no box, source or mask position reaches outside a buffer.
//
// The walk's work is bounded by what it can touch: a box whose rows or
// columns all miss the destination returns at once, and the walk stops as
// soon as no later step can reach the destination (its half-width only
// shrinks and its half-height only grows). Boxes beyond kEllipseMaxSide a
// side draw nothing.
#include "draw/ellipse_fill.h"

#include <math.h>
#include <stdint.h>

#include <atomic>

#include "blit/clip.h"
#include "frame/fpu_scope.h"
#include "qx_utility.h"

namespace {

std::atomic<uint64_t> walkSteps{0};

// A surface taking part in a fill: its buffer, stride, size, and the row base
// and column shift that map a destination span onto it.
struct Plane {
  BYTE* pixels;
  int64_t stride;
  int64_t size;      // bytes of pixel rows: height x stride
  int64_t rowBase;   // memory row of Y = 0
  int64_t colShift;  // added to a destination column
};

bool View24(const DibSurface* surface, qx::SurfaceView* view) {
  return qx::ViewSurface(surface, view) && view->bitCount == 24;
}

// The row base of a box corner at top-down row `top` whose half height is ry:
// the truncation toward zero of (height - (top + ry)).
int64_t RowBase(int32_t height, int top, double ry) {
  return static_cast<int64_t>(height - (top + ry));
}

Plane PlaneOf(const qx::SurfaceView& v, int boxX, int cornerX, int cornerY, double ry) {
  Plane p;
  p.pixels = v.pixels;
  p.stride = v.stride;
  p.size = int64_t{v.height} * v.stride;
  p.rowBase = RowBase(v.height, cornerY, ry);
  p.colShift = int64_t{cornerX} - boxX;
  return p;
}

// Byte offset of column c in memory row m, or -1 when the pixel's three bytes
// are not all inside the buffer.
int64_t Admit(const Plane& p, int64_t row, int64_t col) {
  const int64_t o = row * p.stride + 3 * col;
  return (o >= 0 && o + 3 <= p.size) ? o : -1;
}

// d + ((t - d) * w >> shift), with the product taken as a 32-bit signed value
// (wrapping, as the processor's multiply does) and an arithmetic shift.
inline BYTE Mix(BYTE d, BYTE t, uint32_t w, int shift) {
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(t - d) * w);
  return static_cast<BYTE>(d + (product >> shift));
}

// The walk. Calls span(Y, first, end) for each drawn half-height Y with the
// destination columns [first, end) already cut to 0 .. W - 1.
template <class Span>
void WalkEllipse(int x, int y, int width, int height, int32_t W, int32_t H, Span span) {
  const double rx = width / 2.0;
  const double ry = height / 2.0;
  // A box without area draws nothing; for a zero height the walk itself never
  // changes Y, and a negative height is refused the same way.
  if (rx <= 0 || ry <= 0) return;
  if (width > qx::kEllipseMaxSide || height > qx::kEllipseMaxSide) return;
  double K = 1.0 / (ry / rx);
  K = K * K;
  const double cx = x + rx;
  const double cy = y + ry;
  // Y grows only while the decision terms hold 2K x Y^2 below 2 rx^2, so it
  // stays below ry + 1, and the memory rows b - Y and b + Y - 1 the walk can
  // reach lie within b - reach .. b + reach - 1 (reach keeps a row to spare
  // for rounding). A pixel outside columns 0 .. W - 1 and memory rows
  // 0 .. H - 1 is never admitted.
  const int64_t b = RowBase(H, y, ry);
  const int64_t reach = static_cast<int64_t>(floor(ry)) + 2;
  if (b - reach >= H || b + reach - 1 < 0 || cx + rx <= 0 || cx - rx >= W) return;
  double X = rx, Y = 0, lastY = 0;
  double d1 = 2 * K - 2 * rx + 1;
  double d2 = K - 4 * rx + 2;
  uint64_t steps = 0;
  for (;;) {
    // Nothing later can be drawn once the span has left the columns (it only
    // narrows around cx) or both rows have left the surface (they only move
    // apart).
    if (cx + X <= 0 || cx - X >= W) break;
    const int64_t iy = static_cast<int64_t>(Y);
    if (b - iy < 0 && b + iy - 1 >= H) break;
    ++steps;
    // The columns were checked above.
    if (Y != lastY && cy - Y <= H && cy + Y >= 0) {
      lastY = Y;
      double lo = cx - X, hi = cx + X;
      if (lo < 0) lo = 0;
      if (hi > W) hi = W;
      if (lo < hi)
        span(static_cast<int64_t>(Y), static_cast<int32_t>(lo), static_cast<int32_t>(hi));
    }
    if (d1 < 0) {
      Y = Y + 1;
      d1 = d1 + 4 * K * Y + 2 * K;
      d2 = d2 + 4 * K * Y;
    } else if (d2 >= 0) {
      X = X - 1;
      d1 = d1 - 4 * X;
      d2 = d2 - 4 * X + 2;
    } else {
      X = X - 1;
      Y = Y + 1;
      d1 = d1 + 4 * K * Y - 4 * X + 2 * K;
      d2 = d2 + 4 * K * Y - 4 * X + 2;
    }
    if (X <= 0) break;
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
  const double ry = height / 2.0;
  const Plane d = PlaneOf(dv, x, x, y, ry);
  const Plane m = masked ? PlaneOf(mv, x, maskX, maskY, ry) : Plane{};
  const BYTE target[3] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                          static_cast<BYTE>(colour)};
  const uint32_t s = static_cast<uint32_t>(strength);

  auto pixel = [&](int64_t Yrow, int64_t Mrow, int32_t c) {
    const int64_t od = Admit(d, Yrow, c);
    if (od < 0) return;
    BYTE* p = d.pixels + od;
    if (!masked) {
      for (int k = 0; k < 3; ++k) p[k] = Mix(p[k], target[k], s, 8);
      return;
    }
    const int64_t om = Admit(m, Mrow, c + m.colShift);
    if (om < 0) return;
    const uint32_t weight = m.pixels[om];
    if (weight == 0) return;
    for (int k = 0; k < 3; ++k) p[k] = Mix(p[k], target[k], weight * s, 16);
  };
  WalkEllipse(x, y, width, height, dv.width, dv.height, [&](int64_t Y, int32_t lo, int32_t hi) {
    for (int32_t c = lo; c < hi; ++c) {
      pixel(d.rowBase - Y, m.rowBase - Y, c);
      pixel(d.rowBase + Y - 1, m.rowBase + Y - 1, c);
    }
  });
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
  const double ry = height / 2.0;
  const Plane d = PlaneOf(dv, x, x, y, ry);
  const Plane src = PlaneOf(sv, x, sourceX, sourceY, ry);
  const Plane m = masked ? PlaneOf(mv, x, maskX, maskY, ry) : Plane{};
  const uint32_t s = static_cast<uint32_t>(strength);

  auto pixel = [&](int64_t dRow, int64_t sRow, int64_t mRow, int32_t c) {
    const int64_t od = Admit(d, dRow, c);
    if (od < 0) return;
    const int64_t os = Admit(src, sRow, c + src.colShift);
    if (os < 0) return;
    BYTE* p = d.pixels + od;
    const BYTE* t = src.pixels + os;
    if (!masked) {
      if (strength == 256) {
        p[0] = t[0];
        p[1] = t[1];
        p[2] = t[2];
      } else {
        for (int k = 0; k < 3; ++k) p[k] = Mix(p[k], t[k], s, 8);
      }
      return;
    }
    const int64_t om = Admit(m, mRow, c + m.colShift);
    if (om < 0) return;
    const BYTE* w = m.pixels + om;
    // The mask pixel takes part when its first and third bytes and the byte
    // after it are non-zero. The last pixel of a buffer has no byte after it;
    // there it is judged by its own two bytes.
    const bool nextClear = om + 3 < m.size && w[3] == 0;
    if (w[0] == 0 || w[2] == 0 || nextClear) return;
    if (strength == 256) {
      for (int k = 0; k < 3; ++k) p[k] = Mix(p[k], t[k], w[0], 8);
    } else {
      for (int k = 0; k < 3; ++k) p[k] = Mix(p[k], t[k], w[0] * s, 16);
    }
  };
  WalkEllipse(x, y, width, height, dv.width, dv.height, [&](int64_t Y, int32_t lo, int32_t hi) {
    for (int32_t c = lo; c < hi; ++c) {
      pixel(d.rowBase - Y, src.rowBase - Y, m.rowBase - Y, c);
      pixel(d.rowBase + Y - 1, src.rowBase + Y - 1, m.rowBase + Y - 1, c);
    }
  });
}
