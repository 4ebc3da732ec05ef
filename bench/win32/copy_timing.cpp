// FastBlt on both paths against GDI's BitBlt between the same DIB sections.
#include "bench/win32/timing.h"

// The BitBlt rate is measured first because both FastBlt rows take it as their baseline, with
// SetUsageMMX choosing the path before each.
QX_TIMING(FastBltTiming) {
  DibSurface dst, src;
  run.Surface(&dst, 24, 1);
  run.Surface(&src, 24, 2);
  const int w = run.size().width, h = run.size().height;
  const long long pixels = static_cast<long long>(w) * h;
  SetUsageMMX(1);
  const double gdi = run.Measure("BitBlt (GDI)", "gdi", pixels, [&] {
    BitBlt(dst.dc, 0, 0, w, h, src.dc, 0, 0, SRCCOPY);
    // GDI may batch calls, so flushing inside the timed call charges the finished copy to this
    // row.
    GdiFlush();
  });
  run.Measure(
      "FastBlt", "mmx", pixels, [&] { FastBlt(&dst, 0, 0, w, h, &src, 0, 0); }, gdi);
  SetUsageMMX(0);
  run.Measure(
      "FastBlt", "gdi", pixels,
      [&] {
        FastBlt(&dst, 0, 0, w, h, &src, 0, 0);
        GdiFlush();
      },
      gdi);
  SetUsageMMX(1);
  DeleteBitmapData(&dst);
  DeleteBitmapData(&src);
}
