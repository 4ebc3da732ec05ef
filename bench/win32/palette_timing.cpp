// 8-bit sources through the DLL: the colour keys and the blend of two 8-bit
// images, each row expanded through the colour table into the 24-bit loops.
// The source has black (index runs keyed out) in 16 of every 64 pixels.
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
  DeleteBitmapData(&dst);
  DeleteBitmapData(&a);
  DeleteBitmapData(&b);
}
