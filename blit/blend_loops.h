// Row loops of the blends and mask transitions, and the small scalar helpers
// their plain loops share. Every loop starts at the bottom row of a clipped
// rectangle and adds each surface's stride after a row (bottom-up DIBs).
#pragma once
#include <stdint.h>

#include "blit/clip.h"
#include "qx_utility.h"

namespace qx {

// d + floor((s - d) * w / 256) on signed 32-bit integers, kept to 8 bits.
// The product wraps instead of overflowing for weights far out of range.
inline BYTE MixByte(int d, int s, int w) {
  const int32_t product =
      static_cast<int32_t>(static_cast<uint32_t>(s - d) * static_cast<uint32_t>(w));
  return static_cast<BYTE>(d + (product >> 8));
}

// The blue, green, red bytes of the 256 indices of an 8-bit surface. Indices
// at or past the end of the surface's colour table come out black, so no
// lookup ever reads beyond the info block.
struct Palette {
  BYTE bgr[256][3];
};
void BuildPalette(const SurfaceView& view, Palette* palette);

// 24-bit blend of two sources: dst = mix(first, second, alpha) per byte.
void BlendRows(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows, int dstStride,
               int firstStride, int secondStride, int alpha);

// 24-bit fill: dst = colour + ((dst - colour) * dstWeight >> 8) per byte.
void FillRows(BYTE* dst, int width, int rows, int stride, int dstWeight, COLORREF colour);

// 24-bit source through a 24-bit mask, each byte weighted by the mask byte at
// the same position; groups of 4 pixels whose mask is all 0 are skipped, and
// at levels 255 and 256 groups whose mask is all 255 are copied.
void MaskAlphaRows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows, int dstStride,
                   int srcStride, int maskStride, int level);

// 24-bit start and end images through a 24-bit mask of start times, each byte
// weighted by clamp(time - mask byte, 0, 255). Times below 511 only.
void MaskTimeRows(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                  int rows, int dstStride, int startStride, int endStride, int maskStride,
                  int time);

}  // namespace qx
