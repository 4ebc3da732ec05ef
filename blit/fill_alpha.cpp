// FillAlpha: a solid COLORREF mixed into a rectangle of a 24-bit surface with
// one weight (the share of the colour, out of 256).
#include "blit/blit_frame.h"
#include "blit/row_loops.h"
#include "frame/mmx_switch.h"

extern "C" void QX_API FillAlpha(DibSurface* dst, int x, int y, int width, int height,
                                 COLORREF colour, int alpha) {
  qx::BlitFrame<1> f;
  if (!qx::OpenBlit(&f, width, height, {{dst, x, y}})) return;
  // Weights past either end mean "none" and "all" of the colour, the same on
  // both loops.
  alpha = alpha < 0 ? 0 : alpha > 256 ? 256 : alpha;
  const qx::FillRowsFn fill =
      qx::MmxPathAllowed() ? qx::rowLoops->fillMmxPath : qx::rowLoops->fillPlainPath;
  fill(f.row[0], f.width, f.height, f.Stride(0), alpha, colour);
}
