// Transitions: a start image, an end image and a mask of start times are
// made here (gradients and shapes), and a work surface from BufferDIBSection
// is drawn frame by frame with MaskTimeAlphaBlt from time 0 to 511, as a host
// runs a transition; then a cross-fade (AlphaBlendBlt) and a tint (FillAlpha).
#include <math.h>

#include <string>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

constexpr int kW = 160, kH = 120;

BYTE Clamp(double v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }

// A daytime sky fading to orange at the horizon, a sun, green hills.
void PaintStart(DibSurface& s) {
  Paint(s, [](int x, int y, BYTE* p) {
    const double t = y / double(kH - 1);
    double r = 60 + 190 * t, g = 120 + 60 * t, b = 230 - 150 * t;
    const double sx = x - 112.0, sy = y - 38.0;
    if (sx * sx + sy * sy < 18.0 * 18.0) r = 255, g = 230, b = 90;
    if (y > 88 + 10 * sin(x / 17.0)) r = 40, g = 140 - (y - 88), b = 50;
    p[0] = Clamp(b), p[1] = Clamp(g), p[2] = Clamp(r);
  });
}

// The same place at night: a dark sky, a moon, lit windows on dark blocks.
void PaintEnd(DibSurface& s) {
  Paint(s, [](int x, int y, BYTE* p) {
    const double t = y / double(kH - 1);
    double r = 20 + 40 * t, g = 10 + 20 * t, b = 60 + 60 * t;
    const double mx = x - 40.0, my = y - 30.0, cx = x - 46.0, cy = y - 26.0;
    if (mx * mx + my * my < 14.0 * 14.0 && cx * cx + cy * cy >= 12.0 * 12.0)
      r = 240, g = 240, b = 200;
    const int block = x / 20;
    const int top = 70 + (block * 37) % 25;
    if (y >= top) {
      r = 25, g = 25, b = 35;
      if (x % 20 > 3 && x % 20 < 16 && (x % 5) < 3 && (y - top) % 8 > 2 && (y - top) % 8 < 6 &&
          (x * 7 + y * 3) % 11 < 7)
        r = 250, g = 210, b = 90;
    }
    p[0] = Clamp(b), p[1] = Clamp(g), p[2] = Clamp(r);
  });
}

// Start times: an iris from the centre outwards with a slow diagonal sweep
// added, and a diamond in the middle that changes last. Grey, so every
// channel has the same start time.
void PaintMask(DibSurface& s) {
  Paint(s, [](int x, int y, BYTE* p) {
    const double dx = x - kW / 2.0, dy = y - kH / 2.0;
    double m = sqrt(dx * dx + dy * dy) / 100.0 * 200.0 + (x + y) * 0.2;
    if (fabs(dx) + fabs(dy) < 18) m = 255;
    p[0] = p[1] = p[2] = Clamp(m);
  });
}

}  // namespace

void SceneTransitions(DemoHost& host) {
  auto maskTime = host.Proc<decltype(&MaskTimeAlphaBlt)>("MaskTimeAlphaBlt");
  auto alphaBlend = host.Proc<decltype(&AlphaBlendBlt)>("AlphaBlendBlt");
  auto fillAlpha = host.Proc<decltype(&FillAlpha)>("FillAlpha");
  auto setUsageMMX = host.Proc<decltype(&SetUsageMMX)>("SetUsageMMX");
  setUsageMMX(1);

  host.BeginSheet("transitions.png",
                  "MaskTimeAlphaBlt from time 0 to 511, AlphaBlendBlt cross-fade, FillAlpha tints");
  DibSurface start, end, mask, work;
  host.NewSurface(&start, kW, kH);
  host.NewSurface(&end, kW, kH);
  host.NewSurface(&mask, kW, kH);
  host.NewSurface(&work, kW, kH);
  PaintStart(start);
  PaintEnd(end);
  PaintMask(mask);
  host.AddFrame(start, "start image");
  host.AddFrame(end, "end image");
  host.AddFrame(mask, "mask (start times)");

  // The host's frame loop: the work surface is drawn anew at every time.
  for (int time : {0, 100, 200, 300, 400, 511}) {
    maskTime(&work, 0, 0, kW, kH, &start, 0, 0, &end, 0, 0, &mask, 0, 0, time);
    host.AddFrame(work, "time " + std::to_string(time));
  }

  alphaBlend(&work, 0, 0, kW, kH, &start, 0, 0, &end, 0, 0, 128);
  host.AddFrame(work, "cross-fade 128");

  alphaBlend(&work, 0, 0, kW, kH, &start, 0, 0, &start, 0, 0, 0);
  fillAlpha(&work, 0, 0, kW, kH, RGB(255, 120, 0), 96);
  fillAlpha(&work, 40, 30, 80, 60, RGB(0, 0, 128), 160);
  host.AddFrame(work, "tints 96 and 160");

  host.Free(&work);
  host.Free(&mask);
  host.Free(&end);
  host.Free(&start);
}

}  // namespace demo
