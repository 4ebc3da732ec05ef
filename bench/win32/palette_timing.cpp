// 8-bit sources and masks through the DLL: the colour keys and the blend of
// two 8-bit images, each row expanded through the colour table into the
// 24-bit loops, and the mask transitions of 24-bit images through an 8-bit
// mask (a diagonal gradient). The 8-bit source has black (index 0) in 16 of
// every 64 pixels.
#include <string.h>

#include "bench/win32/timing.h"

QX_TIMING(PaletteSourceTiming) {
  DibSurface dst, a, b;
  run.Surface(&dst, 24, 1);
  run.Surface(&a, 8, 2);
  run.Surface(&b, 8, 3);
  const int w = run.size().width, h = run.size().height;
  const int stride = BytesPerLine(&a.info->bmiHeader);
  a.info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + 7 * y) % 64 < 16) a.pixels[y * stride + x] = 0;
  const long long pixels = static_cast<long long>(w) * h;
  run.Measure("ColorKeyBlt 8-bit source", "plain", pixels,
              [&] { ColorKeyBlt(&dst, 0, 0, w, h, &a, 0, 0); });
  run.Measure("ColorKeyBlt2 8-bit, alpha 128", "plain", pixels,
              [&] { ColorKeyBlt2(&dst, 0, 0, w, h, &a, 0, 0, 128); });
  run.Measure("AlphaBlendBlt 8-bit sources", "plain", pixels,
              [&] { AlphaBlendBlt(&dst, 0, 0, w, h, &a, 0, 0, &b, 0, 0, 100); });
  DibSurface p, q;
  run.Surface(&p, 24, 4);
  run.Surface(&q, 24, 5);
  qxtiming::GradientMask(&b);
  run.Measure("MaskAlphaBlt2 8-bit mask 200", "plain", pixels,
              [&] { MaskAlphaBlt2(&dst, 0, 0, w, h, &p, 0, 0, &b, 0, 0, 200); });
  run.Measure("MaskTimeAlphaBlt 8-bit t=300", "plain", pixels,
              [&] { MaskTimeAlphaBlt(&dst, 0, 0, w, h, &p, 0, 0, &q, 0, 0, &b, 0, 0, 300); });
  DeleteBitmapData(&p);
  DeleteBitmapData(&q);
  DeleteBitmapData(&dst);
  DeleteBitmapData(&a);
  DeleteBitmapData(&b);
}
