// FillAlpha: a solid COLORREF mixed into a rectangle of a 24-bit surface with
// one weight (the share of the colour, out of 256).
#include "blit/blend_loops.h"
#include "frame/mmx_switch.h"

extern "C" void QX_API FillAlpha(DibSurface* dst, int x, int y, int width, int height,
                                 COLORREF colour, int alpha) {
  qx::SurfaceView d;
  if (!qx::ViewSurface(dst, &d) || d.bitCount != 24) return;
  qx::ClipEntry e[1] = {qx::ClipEntryOf(d, x, y)};
  if (!qx::ClipRects(&width, &height, e, 1)) return;
  if (width <= 0 || height <= 0) return;
  // Weights past either end mean "none" and "all" of the colour, the same on
  // both loops.
  alpha = alpha < 0 ? 0 : alpha > 256 ? 256 : alpha;
  const qx::FillRowsFn fill =
      qx::MmxPathAllowed() ? qx::rowLoops->fillMmx : qx::rowLoops->fillPlain;
  fill(qx::RowStart(d, e[0].x, e[0].y, height), width, height, d.stride, alpha, colour);
}
