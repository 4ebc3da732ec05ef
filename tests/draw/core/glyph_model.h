// Test-side model of painting a glyph: glyph bitmaps built from per-pixel
// levels, and the bytes a surface should hold after one glyph is painted.
#pragma once
#include <stdint.h>

#include <vector>

#include "qx_utility.h"

namespace glyphtest {

enum Format : unsigned { kMono = 1, kGray2 = 4, kGray4 = 5, kGray8 = 6 };

// Top coverage level of a format; 1 for the 1-bit format.
inline int TopLevel(unsigned format) {
  return format == kGray2 ? 4 : format == kGray4 ? 16 : format == kGray8 ? 64 : 1;
}

// Bytes of one glyph row: whole 32-bit words of 1-bit or 8-bit pixels.
inline int RowBytes(unsigned format, int width) {
  const int bits = format == kMono ? width : 8 * width;
  return (bits + 31) / 32 * 4;
}

// A glyph given by its levels, row-major top-down, each 0..TopLevel(format).
struct Glyph {
  int width = 0, height = 0;
  unsigned format = kGray8;
  std::vector<int> levels;

  int At(int x, int y) const { return levels[static_cast<size_t>(y) * width + x]; }

  // The bitmap in the system's layout: rows padded to 4 bytes, 1-bit pixels
  // most significant bit first.
  std::vector<uint8_t> Bits() const {
    const int pitch = RowBytes(format, width);
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * height, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* row = out.data() + static_cast<size_t>(y) * pitch;
        if (format == kMono) {
          if (At(x, y) != 0) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        } else {
          row[x] = static_cast<uint8_t>(At(x, y));
        }
      }
    return out;
  }
};

// A glyph of the given size whose levels vary from pixel to pixel, with some
// zero levels, up to the format's top level.
inline Glyph PatternGlyph(int width, int height, unsigned format) {
  Glyph g;
  g.width = width;
  g.height = height;
  g.format = format;
  const int top = TopLevel(format);
  for (int i = 0; i < width * height; ++i)
    g.levels.push_back(format == kMono ? (i * 7 + i / 3) % 3 != 0 : (i * 11 + 3) % (top + 1));
  return g;
}

// One channel moved toward the colour byte by level / top, truncated toward
// the old value.
inline uint8_t Toward(uint8_t d, uint8_t c, int level, int top) {
  if (c > d) return static_cast<uint8_t>(d + (c - d) * level / top);
  return static_cast<uint8_t>(d - (d - c) * level / top);
}

// The surface bytes (bottom-up rows of `stride` bytes) after the glyph is
// painted with its top-left corner at (left, top) in `color`.
inline std::vector<uint8_t> Expected(std::vector<uint8_t> pixels, int width, int height, int stride,
                                     const Glyph& g, long long left, long long top,
                                     COLORREF color) {
  const uint8_t colour[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  for (int gy = 0; gy < g.height; ++gy)
    for (int gx = 0; gx < g.width; ++gx) {
      const long long x = left + gx, y = top + gy;
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      const int level = g.At(gx, gy);
      if (level == 0) continue;
      uint8_t* p = pixels.data() + (height - 1 - y) * stride + 3 * x;
      for (int k = 0; k < 3; ++k)
        p[k] = g.format == kMono ? colour[k] : Toward(p[k], colour[k], level, TopLevel(g.format));
    }
  return pixels;
}

}  // namespace glyphtest
