// Powder effects and splines: a picture that breaks into blocks and flies off,
// a burst of coloured particles from one point, and a spline drawn as a curve
// through its knots with the ellipse fills.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

constexpr int kW = 160, kH = 120;

// Rings round the centre over a diagonal gradient.
BYTE Picture(int x, int y, int c) {
  const double dx = x - kW / 2.0, dy = y - kH / 2.0;
  const int ring = static_cast<int>(sqrt(dx * dx + dy * dy) / 9) % 2;
  const int base = (x + y) * 255 / (kW + kH);
  if (c == 0) return static_cast<BYTE>(ring ? 255 - base : 60);
  if (c == 1) return static_cast<BYTE>(ring ? 120 : base);
  return static_cast<BYTE>(ring ? base : 230);
}

BYTE Night(int x, int y, int c) {
  return static_cast<BYTE>(c == 0 ? 40 + y / 4 : c == 1 ? 18 + y / 8 : 12);
}

}  // namespace

void ScenePowder(DemoHost& host) {
  auto setCondition = host.Proc<decltype(&ptc_SetCondition)>("ptc_SetCondition");
  auto createBlt = host.Proc<decltype(&ptc_CreateBltPowder)>("ptc_CreateBltPowder");
  auto createPowder = host.Proc<decltype(&ptc_CreatePowder)>("ptc_CreatePowder");
  auto imageErase = host.Proc<decltype(&ptc_ImageEraseParticle)>("ptc_ImageEraseParticle");
  auto colorErase = host.Proc<decltype(&ptc_ColorEraseParticle)>("ptc_ColorEraseParticle");
  auto deleteSet = host.Proc<decltype(&ptc_DeleteParticleMatters)>("ptc_DeleteParticleMatters");
  auto fastBlt = host.Proc<decltype(&FastBlt)>("FastBlt");
  auto colorEllipse = host.Proc<decltype(&ColorEllipse)>("ColorEllipse");
  auto initSpline = host.Proc<decltype(&InitSpline)>("InitSpline");
  auto buildSpline = host.Proc<decltype(&BuildSpline)>("BuildSpline");
  auto calcSpline = host.Proc<decltype(&CalcSpline)>("CalcSpline");
  auto deleteSpline = host.Proc<decltype(&DeleteSpline)>("DeleteSpline");

  host.BeginSheet("particles.png", "Powder effects, particle bursts and splines");
  DibSurface picture, night, work;
  host.NewSurface(&picture, kW, kH);
  host.NewSurface(&night, kW, kH);
  host.NewSurface(&work, kW, kH);
  auto channels = [](BYTE (*f)(int, int, int)) {
    return [f](int x, int y, BYTE* p) {
      for (int c = 0; c < 3; ++c) p[c] = f(x, y, c);
    };
  };
  Paint(picture, channels(Picture));
  Paint(night, channels(Night));

  // The picture breaks into 8 x 8 blocks that fall away under gravity; each
  // block flies once (rebirth limit 1) and fades as its life runs out.
  setCondition(0, 0, 260, 0, 0);
  ParticleMatters* blocks =
      createBlt(PTC_LAYOUT_TOP | PTC_EMIT_ALL | PTC_SCATTER_DIR, 1, 0, 0, kW, kH, 300, 4, 1, 256,
                90, 70, 0.0, 180, 1.0, 3, 6, 120, 10, 8, 8);
  if (blocks == nullptr) DemoHost::Fail("ptc_CreateBltPowder");
  host.AddFrame(picture, "picture");
  for (int frame = 1; frame <= 48; ++frame) {
    fastBlt(&work, 0, 0, kW, kH, &night, 0, 0);
    imageErase(40, blocks, &work, &picture, nullptr, &picture);
    if (frame % 8 == 0) host.AddFrame(work, "blocks, frame " + std::to_string(frame));
  }
  deleteSet(blocks);

  // A burst from one point: every particle at once, fanned all round.
  setCondition(0, 0, 90, 0, 0);
  ParticleMatters* burst =
      createPowder(PTC_EMIT_ALL | PTC_SCATTER_DIR, 1, kW / 2, kH / 2 - 10, 90, 5, 1, 256, 160, 150,
                   0.0, 180, 1.0, 8, 100, 120, 12, 15, 15);
  if (burst == nullptr) DemoHost::Fail("ptc_CreatePowder");
  for (int frame = 1; frame <= 36; ++frame) {
    fastBlt(&work, 0, 0, kW, kH, &night, 0, 0);
    colorErase(30, burst, &work, RGB(255, 210, 80), nullptr, nullptr);
    if (frame == 2 || frame == 8 || frame == 16 || frame == 28)
      host.AddFrame(work, "burst, frame " + std::to_string(frame));
  }
  deleteSet(burst);
  setCondition(0, 0, 0, 0, 0);

  // A natural spline through seven knots, drawn as small dots, knots as rings.
  SplineCurve curve;
  memset(&curve, 0, sizeof curve);
  const float knotX[7] = {8, 30, 52, 75, 100, 128, 152};
  const float knotY[7] = {90, 30, 70, 20, 95, 50, 80};
  if (!initSpline(&curve, 6)) DemoHost::Fail("InitSpline");
  memcpy(curve.knotX, knotX, sizeof knotX);
  memcpy(curve.knotY, knotY, sizeof knotY);
  buildSpline(&curve);
  fastBlt(&work, 0, 0, kW, kH, &night, 0, 0);
  for (int x = 0; x < kW; ++x) {
    const int y = static_cast<int>(calcSpline(&curve, static_cast<float>(x)) + 0.5f);
    colorEllipse(&work, x - 2, y - 2, 4, 4, RGB(120, 230, 255), nullptr, 0, 0, 256);
  }
  for (int k = 0; k < 7; ++k) {
    const int x = static_cast<int>(knotX[k]), y = static_cast<int>(knotY[k]);
    colorEllipse(&work, x - 5, y - 5, 10, 10, RGB(255, 80, 80), nullptr, 0, 0, 256);
    colorEllipse(&work, x - 3, y - 3, 6, 6, RGB(30, 30, 30), nullptr, 0, 0, 200);
  }
  host.AddFrame(work, "spline through 7 knots");
  deleteSpline(&curve);

  host.Free(&picture);
  host.Free(&night);
  host.Free(&work);
}

}  // namespace demo
