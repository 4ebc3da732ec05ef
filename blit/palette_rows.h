// Rows of 8-bit sources expanded through their colour tables into short
// 24-bit runs, which the table's 24-bit row loops then draw: the loops see
// exactly the bytes the scalar 8-bit loops look up pixel by pixel.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "blit/clip.h"

namespace qx {

// Pixels expanded at a time: a run fits on the stack and in the first-level
// cache beside the destination's bytes.
constexpr int kExpandPixels = 256;

// Rectangles under this many pixels keep the scalar 8-bit loops, which need
// no table of words.
constexpr int64_t kExpandMinPixels = 1024;

// Blue, green, red and a zero byte for each of the 256 indices, black at or
// past the end of the colour table (as Palette), so that an expanded pixel is
// one 4-byte store.
struct PaletteWords {
  uint32_t word[256];
};

inline void BuildPaletteWords(const SurfaceView& view, PaletteWords* palette) {
  memset(palette, 0, sizeof *palette);
  const uint32_t count = view.colorCount < 256 ? view.colorCount : 256;
  for (uint32_t i = 0; i < count; ++i)
    palette->word[i] = view.colors[i].rgbBlue | uint32_t{view.colors[i].rgbGreen} << 8 |
                       uint32_t{view.colors[i].rgbRed} << 16;
}

// A run of up to kExpandPixels pixels, with the byte the last 4-byte store
// writes past its last pixel.
struct ExpandedRun {
  BYTE bytes[3 * kExpandPixels + 1];
};

inline void Expand(const PaletteWords& palette, const BYTE* indices, int n, ExpandedRun* run) {
  BYTE* out = run->bytes;
  for (int i = 0; i < n; ++i, out += 3) memcpy(out, &palette.word[indices[i]], 4);
}

// Whether the destination row's 3 x width bytes share memory with the
// width index bytes of a source row: such a row keeps the scalar loop's
// pixel-by-pixel order.
inline bool RowsShareMemory(const BYTE* dst, const BYTE* indices, int width) {
  const uintptr_t d = reinterpret_cast<uintptr_t>(dst), s = reinterpret_cast<uintptr_t>(indices);
  return d < s + static_cast<uintptr_t>(width) && s < d + 3 * static_cast<uintptr_t>(width);
}

}  // namespace qx
