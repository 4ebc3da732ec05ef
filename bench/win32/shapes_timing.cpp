// Ellipse fills, uneven scaling ratios, the saturation cut of ReviseHSB and
// spline sampling through the DLL. Ellipse rates count the box's pixels, so
// xmemcpy compares with copying the box's bytes; GDI's Ellipse with a solid
// brush is the baseline of the colour fill (it cannot blend).
#include <string.h>

#include <string>

#include "bench/win32/timing.h"

namespace {

// Boxes of side `side` tiled over the surface; pixels: the boxes' area.
long long Tiles(const qxtiming::Run& run, int side, int* across, int* down) {
  *across = run.size().width / side;
  *down = run.size().height / side;
  return static_cast<long long>(*across) * *down * side * side;
}

}  // namespace

QX_TIMING(EllipseTiming) {
  DibSurface dst, src;
  run.Surface(&dst, 24, 1);
  run.Surface(&src, 24, 2);
  HBRUSH brush = CreateSolidBrush(RGB(0xC0, 0x80, 0x30));
  HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
  HGDIOBJ oldPen = SelectObject(dst.dc, GetStockObject(NULL_PEN));
  for (int side : {16, 256}) {
    int across, down;
    const long long pixels = Tiles(run, side, &across, &down);
    const std::string box = " " + std::to_string(side) + " px";
    const double gdi = run.Measure("Ellipse (GDI)" + box, "gdi", pixels, [&] {
      for (int y = 0; y < down; ++y)
        for (int x = 0; x < across; ++x)
          Ellipse(dst.dc, x * side, y * side, x * side + side + 1, y * side + side + 1);
      GdiFlush();
    });
    run.Measure(
        "ColorEllipse 160" + box, "plain", pixels,
        [&] {
          for (int y = 0; y < down; ++y)
            for (int x = 0; x < across; ++x)
              ColorEllipse(&dst, x * side, y * side, side, side, 0x3080C0, nullptr, 0, 0, 160);
        },
        gdi);
    run.Measure("ImageEllipse 160" + box, "plain", pixels, [&] {
      for (int y = 0; y < down; ++y)
        for (int x = 0; x < across; ++x)
          ImageEllipse(&dst, x * side, y * side, side, side, &src, y * side / 2, x * side / 2,
                       nullptr, 0, 0, 160);
    });
    run.Measure("ImageEllipse masked" + box, "plain", pixels, [&] {
      for (int y = 0; y < down; ++y)
        for (int x = 0; x < across; ++x)
          ImageEllipse(&dst, x * side, y * side, side, side, &src, y * side / 2, x * side / 2, &src,
                       x * side / 2, y * side / 2, 256);
    });
  }
  SelectObject(dst.dc, oldPen);
  DeleteObject(SelectObject(dst.dc, oldBrush));
  DeleteBitmapData(&dst);
  DeleteBitmapData(&src);
}

QX_TIMING(UnevenScaleTiming) {
  const int w = run.size().width, h = run.size().height;
  DibSurface src, dst;
  run.Surface(&src, 24, 1);
  run.Surface(&dst, 24, 2);
  for (const int* r : {(const int[2]){2, 3}, (const int[2]){3, 4}}) {
    const int dw = w * r[0] / r[1], dh = h * r[0] / r[1];
    run.Measure("BilinearBlt " + std::to_string(r[1]) + ":" + std::to_string(r[0]), "plain",
                static_cast<long long>(dw) * dh,
                [&] { BilinearBlt(&dst, 0, 0, dw, dh, &src, 0, 0, w, h); });
  }
  DeleteBitmapData(&src);
  DeleteBitmapData(&dst);
}

QX_TIMING(LowerSaturationTiming) {
  DibSurface dst;
  run.Surface(&dst, 24, 1);
  const int w = run.size().width, h = run.size().height;
  // The cut does the same work on any pixels, so repeated calls time alike.
  run.Measure("ReviseHSB saturation -0.5", "plain", static_cast<long long>(w) * h,
              [&] { ReviseHSB(&dst, 0, 0, w, h, 0.0, -0.5, 0.0, 0); });
  DeleteBitmapData(&dst);
}

QX_TIMING(SplineTiming) {
  // Not a pixel operation: the row gives million points a second on a spline
  // of 4,096 segments, once (at the first size).
  if (run.size().width != 640) return;
  SplineCurve c;
  memset(&c, 0, sizeof c);
  const int n = 4096;
  if (!InitSpline(&c, n)) return;
  for (int i = 0; i <= n; ++i) {
    c.knotX[i] = static_cast<float>(i);
    c.knotY[i] = static_cast<float>((i * 37) % 11);
  }
  BuildSpline(&c);
  volatile float sink = 0;
  run.Measure("CalcSpline 4096 knots", "-", 4096, [&] {
    float sum = 0;
    for (int k = 0; k < 4096; ++k) sum += CalcSpline(&c, static_cast<float>(k));
    sink = sink + sum;
  });
  DeleteSpline(&c);
}
