// The ellipse walk as it always ran, without early stops or a size limit:
// the reference the bounded walk must match pixel for pixel.
#pragma once
#include <stdint.h>

#include <set>
#include <utility>

namespace ellipsetest {

// The walk as it always ran, with no early stop: the memory rows and columns
// it fills on a W x H surface.
inline std::set<std::pair<int64_t, int64_t>> ReferenceFill(int x, int y, int width, int height, int W,
                                                    int H) {
  std::set<std::pair<int64_t, int64_t>> filled;
  const double rx = width / 2.0, ry = height / 2.0;
  if (rx <= 0 || ry <= 0) return filled;
  double K = 1.0 / (ry / rx);
  K = K * K;
  const double cx = x + rx, cy = y + ry;
  const int64_t b = static_cast<int64_t>(H - (y + ry));
  double X = rx, Y = 0, lastY = 0, d1 = 2 * K - 2 * rx + 1, d2 = K - 4 * rx + 2;
  for (;;) {
    if (Y != lastY && cx - X <= W && cx + X >= 0 && cy - Y <= H && cy + Y >= 0) {
      lastY = Y;
      for (double c = cx - X < 0 ? 0 : cx - X; c < cx + X && c < W; ++c)
        for (int64_t row : {b - static_cast<int64_t>(Y), b + static_cast<int64_t>(Y) - 1})
          if (row >= 0 && row < H) filled.insert({row, static_cast<int64_t>(c)});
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
  return filled;
}

}  // namespace ellipsetest
