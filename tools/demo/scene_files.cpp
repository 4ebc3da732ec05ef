// Surfaces, BMP files and FastBlt: a gradient and a checkerboard are made in
// work surfaces, saved as BMP files, loaded back as DIB sections and composed
// tile by tile with FastBlt, on the MMX path and through GDI.
#include <string.h>

#include "tools/demo/demo_host.h"

namespace demo {
void SceneFiles(DemoHost& host) {
  auto saveBitmap = host.Proc<decltype(&SaveBitmapData)>("SaveBitmapData");
  auto loadSection = host.Proc<decltype(&LoadDIBSection)>("LoadDIBSection");
  auto fastBlt = host.Proc<decltype(&FastBlt)>("FastBlt");
  auto setUsageMMX = host.Proc<decltype(&SetUsageMMX)>("SetUsageMMX");

  host.BeginSheet("surfaces.png", "Surfaces, BMP files and FastBlt");
  constexpr int kW = 160, kH = 120;
  DibSurface gradient, checker;
  host.NewSurface(&gradient, kW, kH);
  host.NewSurface(&checker, kW, kH);
  Paint(gradient, [](int x, int y, BYTE* p) {
    p[0] = static_cast<BYTE>(x * 255 / (kW - 1));
    p[1] = static_cast<BYTE>(y * 255 / (kH - 1));
    p[2] = 128;
  });
  Paint(checker, [](int x, int y, BYTE* p) {
    const bool on = ((x / 20) + (y / 20)) % 2 == 0;
    for (int c = 0; c < 3; ++c)
      p[c] = static_cast<BYTE>(on ? (c == 2 ? 230 : 60) : (c == 0 ? 200 : 40));
  });
  if (!saveBitmap("gradient.bmp", &gradient) || !saveBitmap("checker.bmp", &checker))
    DemoHost::Fail("SaveBitmapData failed");
  host.AddFrame(gradient, "gradient (made)");
  host.AddFrame(checker, "checker (made)");

  DibSurface a, b;
  memset(&a, 0, sizeof a);
  memset(&b, 0, sizeof b);
  if (!loadSection(host.ScreenDC(), "gradient.bmp", &a) ||
      !loadSection(host.ScreenDC(), "checker.bmp", &b))
    DemoHost::Fail("LoadDIBSection failed");

  // Alternate tiles of the two loaded images, 40 x 40, some past the edges.
  for (int pass = 0; pass < 2; ++pass) {
    setUsageMMX(pass == 0 ? 1 : 0);
    DibSurface work;
    host.NewSurface(&work, kW, kH);
    fastBlt(&work, 0, 0, kW, kH, &a, 0, 0);
    for (int ty = -1; ty < kH / 40 + 1; ++ty)
      for (int tx = -1; tx < kW / 40 + 1; ++tx)
        if ((tx + ty) % 2 == 0)
          fastBlt(&work, tx * 40 + 10, ty * 40 + 10, 40, 40, &b, tx * 40 + 10, ty * 40 + 10);
    host.AddFrame(work, pass == 0 ? "FastBlt tiles (MMX)" : "FastBlt tiles (GDI)");
    host.Free(&work);
  }
  setUsageMMX(1);
  host.Free(&a);
  host.Free(&b);
  host.Free(&gradient);
  host.Free(&checker);
}

}  // namespace demo
