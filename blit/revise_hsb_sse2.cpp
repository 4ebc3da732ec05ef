// ReviseHSB's loops on SSE2 doubles, for the vector tables. This file alone is
// built with -msse2 -mfpmath=sse; its bytes are those of the x87 loop.
#include "blit/revise_hsb_loops.h"
#include "blit/row_loops.h"

void qx::ReviseRowsSse2(BYTE* bottom, int width, int height, int stride, double hue,
                        double saturation, bool absolute) {
  [[maybe_unused]] DoublePrecision control;
  Revise(Rect{bottom, width, height, stride}, hue, saturation, absolute);
}
