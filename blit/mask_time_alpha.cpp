// MaskTimeAlphaBlt: one frame of a masked cross-fade from a start image to an
// end image. A pixel whose mask byte is m leaves the start image at time m and
// shows the end image from time m + 256; time 511 shows the end image alone.
#include "blit/blit_frame.h"
#include "blit/copy_rows.h"
#include "blit/mix_byte.h"
#include "blit/palette.h"
#include "blit/row_loops.h"
#include "frame/mmx_switch.h"

namespace {

// startColors and endColors are null for 24-bit images.
void MaskTimePlain(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                   int rows, int dstStride, int startStride, int endStride, int maskStride,
                   int imageStep, int maskStep, int time, const qx::Palette* startColors,
                   const qx::Palette* endColors) {
  for (int row = 0; row < rows; ++row) {
    for (int x = 0; x < width; ++x) {
      const BYTE* a = startColors != nullptr ? startColors->bgr[start[x]] : start + 3 * x;
      const BYTE* b = endColors != nullptr ? endColors->bgr[end[x]] : end + 3 * x;
      // The weight is computed in 64 bits because subtracting a mask byte from a time near INT_MIN
      // would overflow an int.
      const int64_t k = int64_t{time} - mask[x * maskStep];
      // At k = 255 the mix still falls short of the end image (from 0 toward 255 it gives 254), so
      // the exact copy starts at 256. With time 178 and mask byte 50, k is 128 and a channel going
      // from 100 to 200 becomes 150.
      const BYTE* whole = k < 0 ? a : k > 255 ? b : nullptr;
      BYTE* d = dst + 3 * x;
      for (int c = 0; c < 3; ++c)
        d[c] = whole != nullptr ? whole[c] : qx::MixByte(a[c], b[c], static_cast<int>(k));
    }
    dst += dstStride;
    start += startStride;
    end += endStride;
    mask += maskStride;
  }
}

}  // namespace

// The null palettes make the shared loop read 24-bit pixels directly.
void qx::MaskTimeRowsPlain(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask,
                           int width, int rows, int dstStride, int startStride, int endStride,
                           int maskStride, int maskStep, int time) {
  MaskTimePlain(dst, start, end, mask, width, rows, dstStride, startStride, endStride, maskStride,
                3, maskStep, time, nullptr, nullptr);
}

extern "C" void QX_API MaskTimeAlphaBlt(DibSurface* dst, int x, int y, int width, int height,
                                        DibSurface* start, int startX, int startY, DibSurface* end,
                                        int endX, int endY, DibSurface* mask, int maskX, int maskY,
                                        int time) {
  qx::BlitFrame<4> f;
  if (!qx::OpenBlit(&f, width, height,
                    {{dst, x, y}, {start, startX, startY}, {end, endX, endY}, {mask, maskX, maskY}},
                    qx::MaskEntry{3}))
    return;
  const qx::SurfaceView &d = f.view[0], &a = f.view[1], &b = f.view[2], &m = f.view[3];
  const int maskStep = qx::MaskStep(m);
  width = f.width;
  height = f.height;
  BYTE* out = f.row[0];
  const BYTE *p = f.row[1], *q = f.row[2], *times = f.row[3];
  // Both images must have the same depth: a 24-bit and 8-bit pair matches neither branch, and
  // nothing is drawn.
  if (a.bitCount == 24 && b.bitCount == 24) {
    // The MMX loop reads three mask bytes a pixel, one per channel, so an 8-bit mask takes the
    // plain path, which applies one mask byte to all three channels.
    if (qx::MmxPathAllowed() && m.bitCount == 24) {
      // From 511 on every weight is at least 256, but the MMX loop clamps weights to 255 and would
      // stop just short of the end image. Copying also keeps large times away from that loop's
      // narrowing to 16 bits.
      if (time >= 511)
        qx::CopyRows(out, q, width, height, d.stride, b.stride);
      else
        qx::rowLoops->maskTimeMmxPath(out, p, q, times, width, height, d.stride, a.stride, b.stride,
                                      m.stride, time);
    } else {
      qx::rowLoops->maskTimePlainPath(out, p, q, times, width, height, d.stride, a.stride, b.stride,
                                      m.stride, maskStep, time);
    }
  } else if (a.bitCount == 8 && b.bitCount == 8) {
    // The table's plain loop takes 24-bit sources only, so 8-bit pairs run the local loop with
    // both palettes built beforehand.
    qx::Palette startColors, endColors;
    qx::BuildPalette(a, &startColors);
    qx::BuildPalette(b, &endColors);
    MaskTimePlain(out, p, q, times, width, height, d.stride, a.stride, b.stride, m.stride, 1,
                  maskStep, time, &startColors, &endColors);
  }
}
