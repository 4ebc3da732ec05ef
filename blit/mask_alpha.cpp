// MaskAlphaBlt and MaskAlphaBlt2: a source blended into a 24-bit destination
// through a mask of per-pixel weights (0 keeps the destination), scaled by a
// level out of 256. The plain loop weighs a pixel by the first byte of its
// mask pixel; the MMX loop (24-bit source and mask) weighs byte by byte.
#include "blit/blit_frame.h"
#include "blit/mix_byte.h"
#include "blit/palette.h"
#include "blit/row_loops.h"
#include "frame/mmx_switch.h"

namespace {

// One channel of the plain loop: level 256 mixes by m / 256, any other level
// by m * level / 65536 in one rounding.
inline BYTE MaskMix(int d, int s, int m, int level) {
  if (level == 256) return qx::MixByte(d, s, m);
  const int32_t product = static_cast<int32_t>(
      static_cast<uint32_t>(s - d) * static_cast<uint32_t>(m) * static_cast<uint32_t>(level));
  return static_cast<BYTE>(d + (product >> 16));
}

// sourceColors is null for a 24-bit source, else the 8-bit source's colours.
void MaskAlphaPlain(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                    int dstStride, int srcStride, int maskStride, int srcStep, int maskStep,
                    int level, const qx::Palette* sourceColors) {
  for (int row = 0; row < rows; ++row) {
    for (int x = 0; x < width; ++x) {
      const int m = mask[x * maskStep];
      if (m == 0) continue;
      const BYTE* s = sourceColors != nullptr ? sourceColors->bgr[src[x]] : src + 3 * x;
      BYTE* d = dst + 3 * x;
      for (int c = 0; c < 3; ++c) d[c] = MaskMix(d[c], s[c], m, level);
    }
    dst += dstStride;
    src += srcStride;
    mask += maskStride;
  }
}

}  // namespace

void qx::MaskAlphaRowsPlain(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                            int dstStride, int srcStride, int maskStride, int maskStep, int level) {
  MaskAlphaPlain(dst, src, mask, width, rows, dstStride, srcStride, maskStride, 3, maskStep, level,
                 nullptr);
}

extern "C" void QX_API MaskAlphaBlt2(DibSurface* dst, int x, int y, int width, int height,
                                     DibSurface* src, int srcX, int srcY, DibSurface* mask,
                                     int maskX, int maskY, int level) {
  // Levels past either end mean "nothing" and "full strength".
  if (level <= 0) return;
  if (level > 256) level = 256;
  qx::BlitFrame<3> f;
  if (!qx::OpenBlit(&f, width, height, {{dst, x, y}, {src, srcX, srcY}, {mask, maskX, maskY}},
                    qx::MaskEntry{2}))
    return;
  const qx::SurfaceView &d = f.view[0], &s = f.view[1], &m = f.view[2];
  const int maskStep = qx::MaskStep(m);
  width = f.width;
  height = f.height;
  BYTE* out = f.row[0];
  const BYTE *in = f.row[1], *weights = f.row[2];
  if (s.bitCount == 24) {
    if (qx::MmxPathAllowed() && m.bitCount == 24)
      qx::rowLoops->maskAlphaMmxPath(out, in, weights, width, height, d.stride, s.stride, m.stride,
                                     level);
    else
      qx::rowLoops->maskAlphaPlainPath(out, in, weights, width, height, d.stride, s.stride,
                                       m.stride, maskStep, level);
  } else if (s.bitCount == 8) {
    qx::Palette colors;
    qx::BuildPalette(s, &colors);
    MaskAlphaPlain(out, in, weights, width, height, d.stride, s.stride, m.stride, 1, maskStep,
                   level, &colors);
  }
}

extern "C" void QX_API MaskAlphaBlt(DibSurface* dst, int x, int y, int width, int height,
                                    DibSurface* src, int srcX, int srcY, DibSurface* mask,
                                    int maskX, int maskY) {
  MaskAlphaBlt2(dst, x, y, width, height, src, srcX, srcY, mask, maskX, maskY, 256);
}
