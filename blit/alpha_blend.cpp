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
  for (int row = 0; row < rows;
       ++row, dst += dstStride, first += firstStride, second += secondStride) {
    if (qx::RowsShareMemory(dst, first, width) || qx::RowsShareMemory(dst, second, width)) {
      BlendPlain8(dst, first, second, width, 1, 0, 0, 0, alpha, firstColors, secondColors);
      continue;
    }
    for (int x = 0; x < width; x += qx::kExpandPixels) {
      const int n = width - x < qx::kExpandPixels ? width - x : qx::kExpandPixels;
      qx::Expand(firstColors, first + x, n, &a);
      qx::Expand(secondColors, second + x, n, &b);
      blend(dst + 3 * x, a.bytes, b.bytes, n, 1, 0, 0, 0, alpha);
    }
  }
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
  width = f.width;
  height = f.height;
  BYTE* out = f.row[0];
  const BYTE *p = f.row[1], *q = f.row[2];
  if (a.bitCount == 24 && b.bitCount == 24) {
    if (qx::MmxPathAllowed()) {
      if (alpha == 0)
        qx::CopyRows(out, p, width, height, d.stride, a.stride);
      else if (alpha == 255 || alpha == 256)
        qx::CopyRows(out, q, width, height, d.stride, b.stride);
      else
        qx::rowLoops->blendMmxPath(out, p, q, width, height, d.stride, a.stride, b.stride, alpha);
    } else {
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
