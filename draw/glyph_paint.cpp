#include "draw/glyph_paint.h"

namespace qx {
namespace {

// Moves d toward c by level v of 2^shift; the step is truncated toward d, and
// the top level gives exactly c.
inline BYTE MixToward(BYTE d, BYTE c, unsigned v, int shift) {
  if (c > d) return static_cast<BYTE>(d + ((static_cast<unsigned>(c - d) * v) >> shift));
  return static_cast<BYTE>(d - ((static_cast<unsigned>(d - c) * v) >> shift));
}

// Shift of a grey format's top level, 0 for the 1-bit format, -1 otherwise.
int LevelShift(unsigned format) {
  switch (format) {
    case kGlyphMono: return 0;
    case kGlyphGray2: return 2;
    case kGlyphGray4: return 4;
    case kGlyphGray8: return 6;
    default: return -1;
  }
}

}  // namespace

int64_t GlyphRowBytes(unsigned format, uint32_t width) {
  const int shift = LevelShift(format);
  if (shift < 0) return 0;
  const int64_t bits = shift == 0 ? 1 : 8;
  return ((bits * width + 31) / 8) & ~int64_t{3};
}

bool PaintGlyph(const SurfaceView& dst, int64_t left, int64_t top, const GlyphImage& glyph,
                COLORREF color) {
  const int shift = LevelShift(glyph.format);
  if (shift < 0 || dst.bitCount != 24 || glyph.bits == nullptr) return false;
  const int64_t pitch = GlyphRowBytes(glyph.format, glyph.width);
  if (pitch <= 0) return false;
  // A short buffer gives only the whole rows it holds.
  int64_t rows = static_cast<int64_t>(glyph.size / static_cast<uint64_t>(pitch));
  if (rows > glyph.height) rows = glyph.height;
  const int64_t columns = glyph.width;
  if (rows <= 0 || columns > INT32_MAX) return false;
  // Far outside the surface: what clipping would refuse or leave empty, decided
  // before the coordinates are narrowed to the clip's 32-bit fields.
  if (left > dst.width || top > dst.height || left + columns <= 0 || top + rows <= 0) return false;

  int w = static_cast<int>(columns);
  int h = static_cast<int>(rows);
  ClipEntry entries[2] = {
      {dst.width, dst.height, static_cast<int32_t>(left), static_cast<int32_t>(top)}, {w, h, 0, 0}};
  if (!ClipRects(&w, &h, entries, 2) || w <= 0 || h <= 0) return false;

  // Rows go from the clipped top row down the image, which is one stride
  // lower in memory each time; glyph rows go top to bottom.
  const ptrdiff_t topRow = dst.height - entries[0].y - 1;
  const ptrdiff_t firstByte = 3 * static_cast<ptrdiff_t>(entries[0].x);
  const int firstColumn = entries[1].x;
  const BYTE blue = GetBValue(color), green = GetGValue(color), red = GetRValue(color);

  for (int r = 0; r < h; ++r) {
    BYTE* d = dst.pixels + (topRow - r) * dst.stride + firstByte;
    const BYTE* bits = glyph.bits + static_cast<ptrdiff_t>(entries[1].y + r) * pitch;
    if (shift == 0) {
      for (int c = firstColumn; c < firstColumn + w; ++c, d += 3) {
        if (((bits[c >> 3] >> (7 - (c & 7))) & 1) == 0) continue;
        d[0] = blue;
        d[1] = green;
        d[2] = red;
      }
    } else {
      for (int c = firstColumn; c < firstColumn + w; ++c, d += 3) {
        const unsigned v = bits[c];
        if (v == 0) continue;
        d[0] = MixToward(d[0], blue, v, shift);
        d[1] = MixToward(d[1], green, v, shift);
        d[2] = MixToward(d[2], red, v, shift);
      }
    }
  }
  return true;
}

}  // namespace qx
