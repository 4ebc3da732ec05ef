// The blends and mask transitions through the DLL on both paths, against
// GDI's AlphaBlend (msimg32) with a constant weight between the same DIB
// sections: the closest thing GDI offers to each of them.
#include "bench/win32/timing.h"

namespace {

struct Sections {
  DibSurface dst, a, b, mask;
  explicit Sections(const qxtiming::Run& run) {
    run.Surface(&dst, 24, 1);
    run.Surface(&a, 24, 2);
    run.Surface(&b, 24, 3);
    run.Surface(&mask, 24, 4);
  }
  ~Sections() {
    DeleteBitmapData(&dst);
    DeleteBitmapData(&a);
    DeleteBitmapData(&b);
    DeleteBitmapData(&mask);
    SetUsageMMX(1);
  }
};

// GDI's constant-weight blend of a into dst, the baseline of every row here.
double GdiAlphaBlend(const qxtiming::Run& run, Sections& s, BYTE weight) {
  const int w = run.size().width, h = run.size().height;
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, weight, 0};
  return run.Measure("AlphaBlend (GDI)", "gdi", static_cast<long long>(w) * h, [&] {
    AlphaBlend(s.dst.dc, 0, 0, w, h, s.a.dc, 0, 0, w, h, blend);
    GdiFlush();
  });
}

// Runs `call` on the MMX path and on the plain path.
template <class Call>
void BothPaths(const qxtiming::Run& run, const char* name, double gdi, Call call) {
  const long long pixels = static_cast<long long>(run.size().width) * run.size().height;
  SetUsageMMX(1);
  run.Measure(name, "mmx", pixels, call, gdi);
  SetUsageMMX(0);
  run.Measure(name, "plain", pixels, call, gdi);
  SetUsageMMX(1);
}

}  // namespace

QX_TIMING(BlendTiming) {
  Sections s(run);
  const int w = run.size().width, h = run.size().height;
  const double gdi = GdiAlphaBlend(run, s, 100);
  BothPaths(run, "AlphaBlendBlt", gdi,
            [&] { AlphaBlendBlt(&s.dst, 0, 0, w, h, &s.a, 0, 0, &s.b, 0, 0, 100); });
  BothPaths(run, "FillAlpha", gdi, [&] { FillAlpha(&s.dst, 0, 0, w, h, RGB(200, 40, 90), 100); });
  SetUsageMMX(1);
  run.Measure(
      "AddColorValue", "plain", static_cast<long long>(w) * h,
      [&] { AddColorValue(&s.dst, 0, 0, 3 * w, h, 1); }, gdi);
  BothPaths(run, "MaskAlphaBlt2", gdi,
            [&] { MaskAlphaBlt2(&s.dst, 0, 0, w, h, &s.a, 0, 0, &s.mask, 0, 0, 200); });
  BothPaths(run, "MaskTimeAlphaBlt t=300", gdi, [&] {
    MaskTimeAlphaBlt(&s.dst, 0, 0, w, h, &s.a, 0, 0, &s.b, 0, 0, &s.mask, 0, 0, 300);
  });
  // The same transitions on the masks they meet: a dissolve and a wipe.
  DibSurface dissolve, wipe;
  run.Surface(&dissolve, 24, 5);
  qxtiming::DissolveMask(&dissolve, 5);
  run.Surface(&wipe, 8, 6);
  qxtiming::GradientMask(&wipe);
  for (DibSurface* m : {&dissolve, &wipe}) {
    const std::string kind = m == &dissolve ? " dissolve" : " wipe";
    BothPaths(run, ("MaskAlphaBlt2 200" + kind).c_str(), gdi,
              [&] { MaskAlphaBlt2(&s.dst, 0, 0, w, h, &s.a, 0, 0, m, 0, 0, 200); });
    BothPaths(run, ("MaskAlphaBlt2 256" + kind).c_str(), gdi,
              [&] { MaskAlphaBlt2(&s.dst, 0, 0, w, h, &s.a, 0, 0, m, 0, 0, 256); });
    BothPaths(run, ("MaskTimeAlphaBlt t=300" + kind).c_str(), gdi,
              [&] { MaskTimeAlphaBlt(&s.dst, 0, 0, w, h, &s.a, 0, 0, &s.b, 0, 0, m, 0, 0, 300); });
  }
  DeleteBitmapData(&dissolve);
  DeleteBitmapData(&wipe);
  BothPaths(run, "MaskTimeAlphaBlt t=511", gdi, [&] {
    MaskTimeAlphaBlt(&s.dst, 0, 0, w, h, &s.a, 0, 0, &s.b, 0, 0, &s.mask, 0, 0, 511);
  });
}
