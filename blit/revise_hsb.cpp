// Hue and saturation revision of a 24-bit rectangle in place, in double
// precision: a hue turn (or a tint that sets hue and saturation outright) by
// the hexcone HSV model, then a saturation raise or cut on the bytes.
#include "blit/clip.h"
#include "blit/revise_hsb_loops.h"
#include "blit/row_loops.h"

// brightness is accepted for the calling convention and has no effect.
extern "C" void QX_API ReviseHSB(DibSurface* surface, int x, int y, int width, int height,
                                 double hue, double saturation, double brightness, int absolute) {
  qx::SurfaceView view;
  if (!qx::ViewSurface(surface, &view) || view.bitCount != 24) return;
  qx::ClipEntry entry = qx::ClipEntryOf(view, x, y);
  if (!qx::ClipRects(&width, &height, &entry, 1)) return;
  if (width <= 0 || height <= 0) return;
  qx::rowLoops->reviseHsb(qx::RowStart(view, entry.x, entry.y, height), width, height,
                          view.stride, hue, saturation, absolute != 0);
}

// The loop of the MMX table: the library's own floating point, which on x87
// runs at 53-bit precision for the call.
__attribute__((noinline)) void qx::ReviseRowsX87(BYTE* bottom, int width, int height, int stride,
                                                 double hue, double saturation, bool absolute) {
  [[maybe_unused]] DoublePrecision precision;
  Revise(Rect{bottom, width, height, stride}, hue, saturation, absolute);
}
