// AddColorValue: a saturating brightness offset over a run of bytes per row.
// The run is not clipped to the rectangle of the image, but a run that would
// reach outside the pixel rows is refused as a whole.
#include <stdint.h>

#include "blit/clip.h"
#include "blit/row_loops.h"

extern "C" void QX_API AddColorValue(DibSurface* surface, int x, int y, int bytesPerRow, int rows,
                                     int value) {
  qx::SurfaceView s;
  if (!qx::ViewSurface(surface, &s) || rows <= 0 || bytesPerRow <= 0) return;
  const int64_t column = (int64_t{s.bitCount} * x + 7) >> 3;
  const int64_t first = (int64_t{s.height} - y - rows) * s.stride + column;
  const int64_t last = first + (int64_t{rows} - 1) * s.stride + bytesPerRow;
  if (first < 0 || last > int64_t{s.stride} * s.height) return;
  const unsigned v = static_cast<unsigned>(value) & 0xFFu;
  qx::rowLoops->addRows(s.pixels + first, bytesPerRow, rows, s.stride, v);
}
