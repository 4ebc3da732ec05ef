// AlphaBlendBlt: two sources mixed into a 24-bit destination with one weight
// (the share of the second source, out of 256).
#include "blit/blit_frame.h"
#include "blit/copy_rows.h"
#include "blit/mix_byte.h"
#include "blit/palette.h"
#include "blit/palette_rows.h"
#include "blit/row_loops.h"
#include "frame/mmx_switch.h"

namespace {

// Each source index is looked up in that source's own palette, and the three colour bytes are
// mixed one by one. Pixels are finished strictly left to right, so where the output overlaps a
// source, later pixels read bytes already written. Strides only matter between rows, so a caller
// with a single row may pass 0.
void BlendPlain8(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                 int dstStride, int firstStride, int secondStride, int alpha,
                 const qx::Palette& firstColors, const qx::Palette& secondColors) {
  for (int row = 0; row < rows; ++row) {
    for (int x = 0; x < width; ++x) {
      const BYTE* a = firstColors.bgr[first[x]];
      const BYTE* b = secondColors.bgr[second[x]];
      for (int c = 0; c < 3; ++c) dst[3 * x + c] = qx::MixByte(a[c], b[c], alpha);
    }
    dst += dstStride;
    first += firstStride;
    second += secondStride;
  }
}

// Both 8-bit sources expanded a run at a time and mixed by the table's plain
// blend, which gives MixByte for every weight as BlendPlain8 does; worth it
// only where that blend is a vector loop.
void BlendExpanded8(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                    int dstStride, int firstStride, int secondStride, int alpha,
                    const qx::SurfaceView& firstView, const qx::SurfaceView& secondView) {
  qx::Palette firstColors, secondColors;
  qx::BuildPalette(firstView, &firstColors);
  qx::BuildPalette(secondView, &secondColors);
  qx::ExpandedRun a, b;
  const qx::BlendRowsFn blend = qx::rowLoops->blendPlainPath;
  qx::InRuns(
      width, rows,
      [&](int r) {
        BYTE* d = dst + r * dstStride;
        const BYTE *p = first + r * firstStride, *q = second + r * secondStride;
        // Expansion reads a whole run of indices before any output is written, which would change
        // the result where the output row overlaps a source. Such a row goes through the pixel
        // loop instead, and true reports it as done.
        if (!qx::RowsShareMemory(d, p, width) && !qx::RowsShareMemory(d, q, width)) return false;
        BlendPlain8(d, p, q, width, 1, 0, 0, 0, alpha, firstColors, secondColors);
        return true;
      },
      [&](int r, int x, int n) {
        qx::Expand(firstColors, first + r * firstStride + x, n, &a);
        qx::Expand(secondColors, second + r * secondStride + x, n, &b);
        // Offsets differ by depth: a run starting at x = 100 reads index byte 100 of each source
        // but writes from byte 300 of the 24-bit row.
        blend(dst + r * dstStride + 3 * x, a.bytes, b.bytes, n, 1, 0, 0, 0, alpha);
      });
}

}  // namespace

extern "C" void QX_API AlphaBlendBlt(DibSurface* dst, int x, int y, int width, int height,
                                     DibSurface* first, int firstX, int firstY, DibSurface* second,
                                     int secondX, int secondY, int alpha) {
  qx::BlitFrame<3> f;
  if (!qx::OpenBlit(&f, width, height,
                    {{dst, x, y}, {first, firstX, firstY}, {second, secondX, secondY}}))
    return;
  const qx::SurfaceView &d = f.view[0], &a = f.view[1], &b = f.view[2];
  // The frame's size replaces the caller's from here on, because the row pointers belong to the
  // frame.
  width = f.width;
  height = f.height;
  BYTE* out = f.row[0];
  const BYTE *p = f.row[1], *q = f.row[2];
  // Both sources must share a depth, 24 or 8 bits; any other pair matches no branch and nothing is
  // drawn.
  if (a.bitCount == 24 && b.bitCount == 24) {
    if (qx::MmxPathAllowed()) {
      // On this path the end weights are plain copies, and 255 already counts as the whole second
      // source.
      if (alpha == 0)
        qx::CopyRows(out, p, width, height, d.stride, a.stride);
      else if (alpha == 255 || alpha == 256)
        qx::CopyRows(out, q, width, height, d.stride, b.stride);
      else
        qx::rowLoops->blendMmxPath(out, p, q, width, height, d.stride, a.stride, b.stride, alpha);
    } else {
      // No shortcuts here: 0, 255 and 256 reach the blend as ordinary weights.
      qx::rowLoops->blendPlainPath(out, p, q, width, height, d.stride, a.stride, b.stride, alpha);
    }
  } else if (a.bitCount == 8 && b.bitCount == 8 &&
             int64_t{width} * height >= qx::kExpandMinPixels &&
             qx::rowLoops->blendPlainPath != &qx::BlendRowsPlain) {
    BlendExpanded8(out, p, q, width, height, d.stride, a.stride, b.stride, alpha, a, b);
  } else if (a.bitCount == 8 && b.bitCount == 8) {
    qx::Palette firstColors, secondColors;
    qx::BuildPalette(a, &firstColors);
    qx::BuildPalette(b, &secondColors);
    BlendPlain8(out, p, q, width, height, d.stride, a.stride, b.stride, alpha, firstColors,
                secondColors);
  }
}
