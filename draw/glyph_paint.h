// Painting one glyph bitmap, as the system's glyph-outline service returns it,
// into a 24-bit surface: the pure half of OutlineBlt.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "blit/clip.h"

namespace qx {

// Glyph bitmap formats (the system's GGO_ values).
constexpr unsigned kGlyphMono = 1;   // 1 bit a pixel, most significant first
constexpr unsigned kGlyphGray2 = 4;  // a byte a pixel, levels 0..4
constexpr unsigned kGlyphGray4 = 5;  // levels 0..16
constexpr unsigned kGlyphGray8 = 6;  // levels 0..64

// A glyph bitmap: rows top to bottom, each padded to 4 bytes.
struct GlyphImage {
  const BYTE* bits;
  size_t size;  // bytes of bits that may be read
  unsigned format;
  uint32_t width;   // black box, pixels
  uint32_t height;  // black box, rows
};

// Bytes of one glyph row, or 0 for a format that is not a bitmap.
int64_t GlyphRowBytes(unsigned format, uint32_t width);

// Paints the glyph with its top-left corner at (left, top) of the surface
// (y downward), clipped to the surface, in `color` (a COLORREF). A 1-bit glyph
// writes the colour where its bits are set; a grey glyph moves each channel
// toward the colour by its level. Rows the buffer does not hold are not
// drawn. Returns true when a non-empty clipped part of a bitmap format was
// painted, false when nothing was touched.
bool PaintGlyph(const SurfaceView& dst, int64_t left, int64_t top, const GlyphImage& glyph,
                COLORREF color);

}  // namespace qx
