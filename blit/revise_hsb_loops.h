// The hue and saturation loops of ReviseHSB, in double precision. Included by
// revise_hsb.cpp (the library's x87 arithmetic, run at 53-bit precision) and
// by revise_hsb_sse2.cpp (SSE2 doubles): with every operation rounded to a
// double either way, both give the same bytes. Everything here has internal
// linkage, so each file keeps the code built for its own arithmetic.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "frame/fpu_scope.h"
#include "qx_utility.h"

namespace {

const double kInv255 = 1.0 / 255.0;
const double kInv6 = 1.0 / 6.0;
const double kInv3 = 1.0 / 3.0;

// On x87 the results depend on the precision control, which belongs to the
// host: the revision runs at 53-bit precision, so every operation rounds as a
// double does. The SSE loops take the x87 rounding mode and keep denormals,
// so the host's SSE settings cannot make their bytes differ. Exceptions are
// masked for the call and the host's settings are put back afterwards.
struct DoublePrecision : qx::FpuScope {
  DoublePrecision() : FpuScope(kDoubles) {}
};

// Rounding without library calls or x87 control-word switches (each of
// which costs more than the arithmetic here). At 2^52 and above the spacing
// of doubles is 1 or more, so adding and taking away 2^52 rounds a smaller
// magnitude to the nearest integer in the current (nearest) rounding mode.
const double kTwo52 = 4503599627370496.0;
const double kIntBias = 6755399441055744.0;  // 1.5 x 2^52: the low 32 bits then hold the integer

// floor(x), exactly; a value of 2^52 or more in magnitude is whole already.
inline double Floor(double x) {
  if (!(x < kTwo52 && x > -kTwo52)) return x;
  const double nearest = x >= 0 ? (x + kTwo52) - kTwo52 : (x - kTwo52) + kTwo52;
  return nearest - (nearest > x ? 1.0 : 0.0);
}

// The integer nearest v, for |v| < 2^31.
inline int32_t Nearest(double v) {
  const double biased = v + kIntBias;
  uint64_t bits;
  memcpy(&bits, &biased, sizeof bits);
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// trunc toward zero; a value no int holds (only from arguments out of their
// ranges, NaN among them) gives 0 rather than an undefined conversion.
inline int Trunc(double v) {
  if (!(v > -2147483647.0 && v < 2147483647.0)) return 0;
  const int32_t n = Nearest(v);
  // Step back toward zero when rounding went away from it.
  return n - static_cast<int32_t>(v >= 0 && n > v) + static_cast<int32_t>(v < 0 && n < v);
}

// A value of 0..1 as a byte: floor(c * 255 + 0.5); stored modulo 256.
inline BYTE ToByte(double c) { return static_cast<BYTE>(Trunc(c * 255.0 + 0.5)); }

struct Rect {
  BYTE* bottom;
  int width, height, stride;
};

void TurnHue(const Rect& rect, double hue, double saturation, bool absolute) {
  BYTE* row = rect.bottom;
  for (int i = 0; i < rect.height; ++i, row += rect.stride) {
    BYTE* p = row;
    for (int j = 0; j < rect.width; ++j, p += 3) {
      const double r = p[2] * kInv255, g = p[1] * kInv255, b = p[0] * kInv255;
      const double v = r > g ? (r > b ? r : b) : (g > b ? g : b);
      const double m = r < g ? (r < b ? r : b) : (g < b ? g : b);
      const double delta = v - m;
      double s = 0, h = 0;
      if (v != 0) {
        s = delta / v;
        if (s != 0) {
          const double rc = (v - r) / delta, gc = (v - g) / delta, bc = (v - b) / delta;
          if (r == v)
            h = bc - gc;
          else if (g == v)
            h = 2 + rc - bc;
          else
            h = 4 + gc - rc;
          h = h * kInv6;
          if (h < 0) h = h + 1;
        }
      }
      if (absolute) {
        h = hue;
        s = saturation;
      } else {
        h = h + hue;
      }
      if (s == 0) {
        p[0] = p[1] = p[2] = ToByte(v);
        continue;
      }
      const double u = (h - Floor(h)) * 6;
      const double f = u - Floor(u);
      const double pv = v * (1 - s), qv = v * (1 - s * f), tv = v * (1 - s * (1 - f));
      // A hue a hair below a whole turn can round to u = 6, which is sector 0
      // again.
      const int sector = Trunc(u);
      double red, green, blue;
      switch (sector) {
        case 1: red = qv, green = v, blue = pv; break;
        case 2: red = pv, green = v, blue = tv; break;
        case 3: red = pv, green = qv, blue = v; break;
        case 4: red = tv, green = pv, blue = v; break;
        case 5: red = v, green = pv, blue = qv; break;
        default: red = v, green = tv, blue = pv; break;
      }
      p[0] = ToByte(blue);
      p[1] = ToByte(green);
      p[2] = ToByte(red);
    }
  }
}

// Pushes the largest and smallest bytes apart by the share `amount` of the
// room left before either reaches its limit; the middle byte keeps its place.
void RaiseSaturation(const Rect& rect, double amount) {
  BYTE* row = rect.bottom;
  for (int i = 0; i < rect.height; ++i, row += rect.stride) {
    BYTE* p = row;
    for (int j = 0; j < rect.width; ++j, p += 3) {
      // Channel indices into the pixel: 0 blue, 1 green, 2 red.
      int hi = p[2] > p[1] ? 2 : 1;
      if (p[0] > p[hi]) hi = 0;
      int lo = p[2] < p[1] ? 2 : 1;
      if (p[0] < p[lo]) lo = 0;
      if (hi == lo) continue;  // all three equal
      const int mid = (hi != 2 && lo != 2) ? 2 : (hi != 1 && lo != 1) ? 1 : 0;
      const int top = p[hi], bottom = p[lo];
      if (top == 255 || bottom == 0) continue;
      const int room = 255 - top < bottom ? 255 - top : bottom;
      const double ratio = static_cast<double>(p[mid] - bottom) / (top - bottom);
      const int k = Trunc(room * amount + 0.5);
      const int newTop = top + k, newBottom = bottom - k;
      p[hi] = static_cast<BYTE>(newTop);
      p[lo] = static_cast<BYTE>(newBottom);
      p[mid] = static_cast<BYTE>(newBottom + Trunc((newTop - newBottom) * ratio + 0.5));
    }
  }
}

// Moves every byte toward the pixel's average by the share `amount`. The new
// byte depends only on the pixel's sum (0..765) and the byte itself, so a
// large rectangle first works out all 766 x 256 of them, with the same
// operations in the same arithmetic, and then looks each byte up; building
// the table costs about as much as 16,000 pixels (measured), so rectangles
// under 65,536 pixels (or a call whose table cannot be allocated) compute
// every byte.
constexpr int64_t kLowerTablePixels = 1 << 16;

inline BYTE Lowered(int sum, int byte, double amount) {
  const double avg = sum * kInv3;
  return static_cast<BYTE>(byte + Trunc((avg - byte) * amount + 0.5));
}

void LowerSaturation(const Rect& rect, double amount) {
  BYTE* row = rect.bottom;
  BYTE* table = nullptr;
  if (int64_t{rect.width} * rect.height >= kLowerTablePixels)
    table = static_cast<BYTE*>(malloc(766 * 256));
  if (table != nullptr) {
    for (int sum = 0; sum < 766; ++sum)
      for (int byte = 0; byte < 256; ++byte) table[sum * 256 + byte] = Lowered(sum, byte, amount);
    for (int i = 0; i < rect.height; ++i, row += rect.stride) {
      BYTE* p = row;
      for (int j = 0; j < rect.width; ++j, p += 3) {
        const BYTE* t = table + 256 * (p[0] + p[1] + p[2]);
        p[0] = t[p[0]];
        p[1] = t[p[1]];
        p[2] = t[p[2]];
      }
    }
    free(table);
    return;
  }
  for (int i = 0; i < rect.height; ++i, row += rect.stride) {
    BYTE* p = row;
    for (int j = 0; j < rect.width; ++j, p += 3) {
      const int sum = p[0] + p[1] + p[2];
      const BYTE b0 = Lowered(sum, p[0], amount), b1 = Lowered(sum, p[1], amount);
      p[2] = Lowered(sum, p[2], amount);
      p[0] = b0;
      p[1] = b1;
    }
  }
}

// The hue turn of one rectangle; the vector tables may bring their own.
using TurnFn = void (*)(const Rect& rect, double hue, double saturation, bool absolute);

// Not inlined, so that the x87 precision switch around its call cannot be
// moved past any of its arithmetic.
template <TurnFn Turn = &TurnHue>
__attribute__((noinline)) void Revise(const Rect& rect, double hue, double saturation,
                                      bool absolute) {
  if (hue != 0.0) Turn(rect, hue, saturation, absolute);
  if (saturation > 0.0)
    RaiseSaturation(rect, saturation);
  else if (saturation < 0.0)
    LowerSaturation(rect, -saturation);
}

}  // namespace
