// Colour-keyed copies: every source pixel that is not black is drawn onto the
// destination, copied at alpha 256 or mixed by one global weight. The source
// is 24-bit or 8-bit with its own colour table. 24-bit sources go to the
// table's colour-key loop; 8-bit sources are looked up pixel by pixel here.
#include <stdint.h>

#include "blit/blit_frame.h"
#include "blit/clip.h"
#include "blit/mix_byte.h"
#include "blit/palette_rows.h"
#include "blit/row_loops.h"

namespace {

inline void Draw(BYTE* d, BYTE b, BYTE g, BYTE r, int alpha) {
  if (alpha == 256) {
    d[0] = b;
    d[1] = g;
    d[2] = r;
  } else {
    d[0] = qx::MixByte(d[0], b, alpha);
    d[1] = qx::MixByte(d[1], g, alpha);
    d[2] = qx::MixByte(d[2], r, alpha);
  }
}

}  // namespace

void qx::ColorKeyRowsPlain(BYTE* dst, const BYTE* src, int width, int height, int dstStride,
                           int srcStride, int alpha) {
  for (int row = 0; row < height; ++row) {
    BYTE* d = dst;
    const BYTE* s = src;
    for (int col = 0; col < width; ++col, d += 3, s += 3)
      if ((s[0] | s[1] | s[2]) != 0) Draw(d, s[0], s[1], s[2], alpha);
    dst += dstStride;
    src += srcStride;
  }
}

namespace {

// An index at or past the end of the colour table is taken as transparent.
void KeyRows8(BYTE* dst, const BYTE* src, int width, int height, int dstStride, int srcStride,
              const RGBQUAD* colors, uint32_t colorCount, int alpha) {
  for (int row = 0; row < height; ++row) {
    BYTE* d = dst;
    const BYTE* s = src;
    for (int col = 0; col < width; ++col, d += 3, ++s) {
      if (*s >= colorCount) continue;
      const RGBQUAD& c = colors[*s];
      if ((c.rgbBlue | c.rgbGreen | c.rgbRed) != 0) Draw(d, c.rgbBlue, c.rgbGreen, c.rgbRed, alpha);
    }
    dst += dstStride;
    src += srcStride;
  }
}

// An 8-bit source through the table's 24-bit colour key: an index past the
// colour table expands to black, which the key leaves out as KeyRows8 does.
// Worth it only where that key is a vector loop.
void KeyRows8Expanded(BYTE* dst, const BYTE* src, int width, int height, int dstStride,
                      int srcStride, const qx::SurfaceView& view, int alpha) {
  qx::Palette colors;
  qx::BuildPalette(view, &colors);
  qx::ExpandedRun run;
  const qx::ColorKeyRowsFn key = qx::rowLoops->colorKeyRows;
  qx::InRuns(
      width, height,
      [&](int r) {
        BYTE* d = dst + r * dstStride;
        const BYTE* s = src + r * srcStride;
        if (!qx::RowsShareMemory(d, s, width)) return false;
        KeyRows8(d, s, width, 1, 0, 0, view.colors, view.colorCount, alpha);
        return true;
      },
      [&](int r, int x, int n) {
        qx::Expand(colors, src + r * srcStride + x, n, &run);
        key(dst + r * dstStride + 3 * x, run.bytes, n, 1, 0, 0, alpha);
      });
}

}  // namespace

extern "C" void QX_API ColorKeyBlt2(DibSurface* dst, int x, int y, int width, int height,
                                    DibSurface* src, int srcX, int srcY, int alpha) {
  if (alpha == 0) return;
  qx::BlitFrame<2> f;
  if (!qx::OpenBlit(&f, width, height, {{dst, x, y}, {src, srcX, srcY}})) return;
  const qx::SurfaceView &d = f.view[0], &s = f.view[1];
  width = f.width;
  height = f.height;
  BYTE* dp = f.row[0];
  const BYTE* sp = f.row[1];
  if (s.bitCount == 24)
    qx::rowLoops->colorKeyRows(dp, sp, width, height, d.stride, s.stride, alpha);
  else if (s.bitCount == 8 && int64_t{width} * height >= qx::kExpandMinPixels &&
           qx::rowLoops->colorKeyRows != &qx::ColorKeyRowsPlain)
    KeyRows8Expanded(dp, sp, width, height, d.stride, s.stride, s, alpha);
  else if (s.bitCount == 8)
    KeyRows8(dp, sp, width, height, d.stride, s.stride, s.colors, s.colorCount, alpha);
}

extern "C" void QX_API ColorKeyBlt(DibSurface* dst, int x, int y, int width, int height,
                                   DibSurface* src, int srcX, int srcY) {
  ColorKeyBlt2(dst, x, y, width, height, src, srcX, srcY, 256);
}
