// The ellipse walk and fills as they always ran, without early stops, size
// limits or spans: the references the library's walk and fills must match
// byte for byte.
#pragma once
#include <stdint.h>

#include <set>
#include <utility>

#include "qx_utility.h"

namespace ellipsetest {

// The walk in doubles: calls pixel(Y, c) for every column c of the span pair
// of each drawn Y, in increasing order, cut to 0 .. W - 1 (the caller takes
// the memory rows b - Y and then b + Y - 1 of each column).
template <class Pixel>
void ReferenceWalk(int x, int y, int width, int height, int W, int H, Pixel pixel) {
  const double rx = width / 2.0, ry = height / 2.0;
  if (rx <= 0 || ry <= 0) return;
  double K = 1.0 / (ry / rx);
  K = K * K;
  const double cx = x + rx, cy = y + ry;
  double X = rx, Y = 0, lastY = 0, d1 = 2 * K - 2 * rx + 1, d2 = K - 4 * rx + 2;
  for (;;) {
    if (Y != lastY && cx - X <= W && cx + X >= 0 && cy - Y <= H && cy + Y >= 0) {
      lastY = Y;
      for (double c = cx - X < 0 ? 0 : cx - X; c < cx + X && c < W; ++c)
        pixel(static_cast<int64_t>(Y), static_cast<int64_t>(c));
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
}

// The memory rows and columns the walk fills on a W x H surface.
inline std::set<std::pair<int64_t, int64_t>> ReferenceFill(int x, int y, int width, int height,
                                                           int W, int H) {
  std::set<std::pair<int64_t, int64_t>> filled;
  const int64_t b = static_cast<int64_t>(H - (y + height / 2.0));
  ReferenceWalk(x, y, width, height, W, H, [&](int64_t Y, int64_t c) {
    for (int64_t row : {b - Y, b + Y - 1})
      if (row >= 0 && row < H) filled.insert({row, c});
  });
  return filled;
}

// One surface of a reference fill: buffer, stride, byte size, row base and
// column shift, and the offset check every pixel passes.
struct RefPlane {
  BYTE* pixels = nullptr;
  int64_t stride = 0, size = 0, rowBase = 0, colShift = 0;

  RefPlane() = default;
  RefPlane(const DibSurface* s, int boxX, int cornerX, int cornerY, int height) {
    const BITMAPINFOHEADER& h = s->info->bmiHeader;
    pixels = s->pixels;
    stride = ((h.biWidth * 24 + 31) / 32) * 4;
    size = int64_t{h.biHeight} * stride;
    rowBase = static_cast<int64_t>(h.biHeight - (cornerY + height / 2.0));
    colShift = int64_t{cornerX} - boxX;
  }
  int64_t Admit(int64_t row, int64_t c) const {
    const int64_t o = row * stride + 3 * (c + colShift);
    return (o >= 0 && o + 3 <= size) ? o : -1;
  }
};

inline BYTE RefMix(BYTE d, BYTE t, uint32_t w, int shift) {
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(t - d) * w);
  return static_cast<BYTE>(d + (product >> shift));
}

// Today's fills pixel by pixel, for 24-bit bottom-up surfaces.
inline void ReferenceColorEllipse(DibSurface* dest, int x, int y, int width, int height,
                                  COLORREF colour, DibSurface* mask, int maskX, int maskY,
                                  int strength) {
  const RefPlane d(dest, x, x, y, height);
  const RefPlane m = mask ? RefPlane(mask, x, maskX, maskY, height) : RefPlane();
  const BYTE target[3] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                          static_cast<BYTE>(colour)};
  const uint32_t s = static_cast<uint32_t>(strength);
  auto pixel = [&](int64_t k, int64_t c) {
    const int64_t od = d.Admit(d.rowBase + k, c);
    if (od < 0) return;
    BYTE* p = d.pixels + od;
    if (!mask) {
      for (int i = 0; i < 3; ++i) p[i] = RefMix(p[i], target[i], s, 8);
      return;
    }
    const int64_t om = m.Admit(m.rowBase + k, c);
    if (om < 0 || m.pixels[om] == 0) return;
    const uint32_t weight = m.pixels[om];  // read once, before the pixel is written
    for (int i = 0; i < 3; ++i) p[i] = RefMix(p[i], target[i], weight * s, 16);
  };
  const BITMAPINFOHEADER& h = dest->info->bmiHeader;
  ReferenceWalk(x, y, width, height, h.biWidth, h.biHeight, [&](int64_t Y, int64_t c) {
    pixel(-Y, c);
    pixel(Y - 1, c);
  });
}

inline void ReferenceImageEllipse(DibSurface* dest, int x, int y, int width, int height,
                                  DibSurface* source, int sourceX, int sourceY, DibSurface* mask,
                                  int maskX, int maskY, int strength) {
  if (strength == 0) return;
  const RefPlane d(dest, x, x, y, height), src(source, x, sourceX, sourceY, height);
  const RefPlane m = mask ? RefPlane(mask, x, maskX, maskY, height) : RefPlane();
  const uint32_t s = static_cast<uint32_t>(strength);
  auto pixel = [&](int64_t k, int64_t c) {
    const int64_t od = d.Admit(d.rowBase + k, c), os = src.Admit(src.rowBase + k, c);
    if (od < 0 || os < 0) return;
    BYTE* p = d.pixels + od;
    const BYTE* t = src.pixels + os;
    if (!mask) {
      for (int i = 0; i < 3; ++i) p[i] = strength == 256 ? t[i] : RefMix(p[i], t[i], s, 8);
      return;
    }
    const int64_t om = m.Admit(m.rowBase + k, c);
    if (om < 0) return;
    const BYTE* w = m.pixels + om;
    if (w[0] == 0 || w[2] == 0 || (om + 3 < m.size && w[3] == 0)) return;
    for (int i = 0; i < 3; ++i) p[i] = RefMix(p[i], t[i], w[0] * s, 16);
  };
  const BITMAPINFOHEADER& h = dest->info->bmiHeader;
  ReferenceWalk(x, y, width, height, h.biWidth, h.biHeight, [&](int64_t Y, int64_t c) {
    pixel(-Y, c);
    pixel(Y - 1, c);
  });
}

}  // namespace ellipsetest
