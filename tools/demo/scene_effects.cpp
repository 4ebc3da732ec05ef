// Key-mask wipes, colour keys, scaling and hue turns: a start image, an end
// image, a radial wipe mask and a sprite on black are painted by the scene;
// the DLL wipes from one image to the other by the mask, lays the sprite
// over with its black keyed out, scales a thumbnail and turns hues.
#include <math.h>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

constexpr int kW = 200, kH = 150;

// The scene's pictures are written as red, green and blue values.
void PaintRgb(DibSurface& s, void (*pixel)(int x, int y, int* r, int* g, int* b)) {
  Paint(s, [pixel](int x, int y, BYTE* p) {
    int r, g, b;
    pixel(x, y, &r, &g, &b);
    p[0] = static_cast<BYTE>(b);
    p[1] = static_cast<BYTE>(g);
    p[2] = static_cast<BYTE>(r);
  });
}

double Distance(int x, int y, double cx, double cy) {
  return sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

}  // namespace

void SceneEffects(DemoHost& host) {
  auto fastBlt = host.Proc<decltype(&FastBlt)>("FastBlt");
  auto maskTimeKeyBlt = host.Proc<decltype(&MaskTimeKeyBlt)>("MaskTimeKeyBlt");
  auto maskKeyBlt2 = host.Proc<decltype(&MaskKeyBlt2)>("MaskKeyBlt2");
  auto colorKeyBlt = host.Proc<decltype(&ColorKeyBlt)>("ColorKeyBlt");
  auto colorKeyBlt2 = host.Proc<decltype(&ColorKeyBlt2)>("ColorKeyBlt2");
  auto bilinearBlt = host.Proc<decltype(&BilinearBlt)>("BilinearBlt");
  auto reviseHSB = host.Proc<decltype(&ReviseHSB)>("ReviseHSB");

  host.BeginSheet("effects.png", "Key-mask wipes, colour keys, scaling and hue turns");
  DibSurface start, end, mask, sprite, work;
  host.NewSurface(&start, kW, kH);
  host.NewSurface(&end, kW, kH);
  host.NewSurface(&mask, kW, kH);
  host.NewSurface(&sprite, kW, kH);
  host.NewSurface(&work, kW, kH);

  // Start: an evening sky over dark hills with a sun.
  PaintRgb(start, [](int x, int y, int* r, int* g, int* b) {
    const double t = y / double(kH - 1);
    *r = static_cast<int>(40 + 200 * t);
    *g = static_cast<int>(60 + 90 * t);
    *b = static_cast<int>(170 - 110 * t);
    if (Distance(x, y, 140, 60) < 22) *r = 255, *g = 220, *b = 90;
    if (y > 110 + 12 * sin(x / 17.0)) *r = 30, *g = 70 + x % 7, *b = 40;
  });
  // End: a green and violet checkerboard with diagonal bands.
  PaintRgb(end, [](int x, int y, int* r, int* g, int* b) {
    const bool on = ((x / 25) + (y / 25)) % 2 == 0;
    const int band = ((x + y) / 10) % 2 ? 30 : 0;
    *r = (on ? 60 : 150) + band;
    *g = (on ? 190 : 50) + band;
    *b = (on ? 80 : 200) + band;
  });
  // Mask: a radial gradient from the centre out, in the blue byte (grey).
  PaintRgb(mask, [](int x, int y, int* r, int* g, int* b) {
    const double d = Distance(x, y, kW / 2.0, kH / 2.0) / Distance(0, 0, kW / 2.0, kH / 2.0);
    *r = *g = *b = static_cast<int>(255 * d);
  });
  // Sprite: a yellow disc with a red ring and a white bar, on black.
  PaintRgb(sprite, [](int x, int y, int* r, int* g, int* b) {
    const double d = Distance(x, y, 70, 75);
    *r = *g = *b = 0;
    if (d < 30) *r = 250, *g = 210, *b = 40;
    if (d > 38 && d < 46) *r = 220, *g = 30, *b = 30;
    if (x > 120 && x < 180 && y > 65 && y < 85) *r = *g = *b = 245;
  });
  host.AddFrame(start, "start image");
  host.AddFrame(end, "end image");
  host.AddFrame(mask, "wipe mask (radial)");

  // The wipe: the end image spreads from the centre as the time grows.
  for (int time : {64, 128, 192, 256}) {
    fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
    maskTimeKeyBlt(&work, 0, 0, kW, kH, &end, 0, 0, &mask, 0, 0, time);
    host.AddFrame(work, "MaskTimeKeyBlt t=" + std::to_string(time));
  }
  fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
  maskKeyBlt2(&work, 0, 0, kW, kH, &end, 0, 0, &mask, 0, 0, 110, 160);
  host.AddFrame(work, "MaskKeyBlt2 key 110 @160");

  // The sprite laid over the start image, whole and at half weight.
  fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
  colorKeyBlt(&work, 0, 0, kW, kH, &sprite, 0, 0);
  host.AddFrame(work, "ColorKeyBlt sprite");
  fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
  colorKeyBlt2(&work, -30, 20, kW, kH, &sprite, 0, 0, 128);
  host.AddFrame(work, "ColorKeyBlt2 alpha 128");

  // A thumbnail of the end image and a twofold zoom of the sun.
  fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
  bilinearBlt(&work, 8, 8, 80, 60, &end, 0, 0, kW, kH);
  bilinearBlt(&work, 100, 80, 92, 62, &start, 117, 45, 46, 31);
  host.AddFrame(work, "BilinearBlt thumb, 2x");

  // Hue turns and saturation.
  fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
  reviseHSB(&work, 0, 0, kW, kH, 1.0 / 3.0, 0.0, 0.0, 0);
  host.AddFrame(work, "ReviseHSB hue +1/3");
  fastBlt(&work, 0, 0, kW, kH, &end, 0, 0);
  reviseHSB(&work, 0, 0, kW / 2, kH, 0.0, -1.0, 0.0, 0);
  reviseHSB(&work, kW / 2, 0, kW / 2, kH, 0.0, 0.6, 0.0, 0);
  host.AddFrame(work, "saturation -1 | +0.6");
  fastBlt(&work, 0, 0, kW, kH, &start, 0, 0);
  reviseHSB(&work, 0, 0, kW, kH, 0.58, 0.45, 0.0, 1);
  host.AddFrame(work, "ReviseHSB tint 0.58");

  host.Free(&start);
  host.Free(&end);
  host.Free(&mask);
  host.Free(&sprite);
  host.Free(&work);
}

}  // namespace demo
