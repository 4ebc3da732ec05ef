// Hue and saturation revision of a 24-bit rectangle in place, in double
// precision: a hue turn (or a tint that sets hue and saturation outright) by
// the hexcone HSV model, then a saturation raise or cut on the bytes.
#include "blit/blit_frame.h"
#include "blit/clip.h"
#include "blit/revise_hsb_loops.h"
#include "blit/row_loops.h"
#include "frame/fpu_scope.h"

// brightness is accepted for the calling convention and has no effect.
extern "C" void QX_API ReviseHSB(DibSurface* surface, int x, int y, int width, int height,
                                 double hue, double saturation, double brightness, int absolute) {
  const qx::FpuScope fpu;
  qx::BlitFrame<1> f;
  if (!qx::OpenBlit(&f, width, height, {{surface, x, y}})) return;
  qx::rowLoops->reviseHsb(f.row[0], f.width, f.height, f.Stride(0), hue, saturation, absolute != 0);
}

// The loop of the MMX table: the library's own floating point, which on x87
// runs at 53-bit precision for the call.
__attribute__((noinline)) void qx::ReviseRowsX87(BYTE* bottom, int width, int height, int stride,
                                                 double hue, double saturation, bool absolute) {
  [[maybe_unused]] DoublePrecision precision;
  Revise(Rect{bottom, width, height, stride}, hue, saturation, absolute);
}
