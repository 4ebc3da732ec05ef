// Ellipses, particles and splines through qx_utility.dll loaded by name, with
// the DLL's own C runtime generator (msvcrt's, shared with this program).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/particle_model.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/surface_fixture.h"

namespace {

TEST(ShapesDll, EllipseFillsAFourByFourBox) {
  QX_LOCAL_PROC(ColorEllipse);
  qxtest::TestSurface s(qxtest::Guarded(4, 4));
  ColorEllipse(s.get(), 0, 0, 4, 4, RGB(255, 255, 255), nullptr, 0, 0, 256);
  const char* expected[4] = {".##.", "####", "####", ".##."};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(s.Pixel(x, y)[0] == 255, expected[y][x] == '#') << x << "," << y;
}

// The DLL draws from msvcrt's rand in its fixed order: seeding the shared
// generator here and replaying the model gives every field.
TEST(ShapesDll, ParticleStepsDrawFromTheRuntimeGenerator) {
  QX_LOCAL_PROC(ptc_SetCondition);
  QX_LOCAL_PROC(ptc_CreatePowder);
  QX_LOCAL_PROC(ptc_CreateBltPowder);
  QX_LOCAL_PROC(ptc_Create);
  QX_LOCAL_PROC(ptc_Move);
  QX_LOCAL_PROC(ptc_DeleteParticleMatters);
  const qxtest::Conditions& k = qxtest::kConditions;
  ptc_SetCondition(k.driftX, k.driftY, k.accelY, k.accelX, 0);
  for (const qxtest::SequenceCase& c : qxtest::kSequenceCases) {
    SCOPED_TRACE(c.name);
    ParticleMatters* set =
        c.blocks ? ptc_CreateBltPowder(c.flags, c.rebirthLimit, 0, 0, 48, 32, c.count, c.sizeStart,
                                       c.sizeEnd, c.life, c.decayBase, c.speed, c.direction,
                                       c.spread, c.accelScale, c.scatter, c.emitPercent,
                                       c.decayRandom, c.speedRandom, c.jitterX, c.jitterY)
                 : ptc_CreatePowder(c.flags, c.rebirthLimit, 31, 17, c.count, c.sizeStart,
                                    c.sizeEnd, c.life, c.decayBase, c.speed, c.direction, c.spread,
                                    c.accelScale, c.scatter, c.emitPercent, c.decayRandom,
                                    c.speedRandom, c.jitterX, c.jitterY);
    ASSERT_NE(set, nullptr);
    qxtest::Model want = qxtest::Model::Of(*set);
    qxtest::Msvcrt model{2026};
    srand(2026);
    for (const qxtest::Step& step : qxtest::kSteps) {
      if (step.emit) {
        ptc_Create(step.elapsed, set);
        want.Emit(step.elapsed, model);
      } else {
        EXPECT_EQ(ptc_Move(step.elapsed, set), want.Move(step.elapsed, model, k));
      }
      qxtest::ExpectSame(*set, want);
    }
    qxtest::Msvcrt next = model;
    EXPECT_EQ(rand(), next.Next()) << "draws taken";
    ptc_DeleteParticleMatters(set);
  }
  ptc_SetCondition(0, 0, 0, 0, 0);
}

// In a 32-bit process these arrays cannot be had: nothing is created.
TEST(ShapesDll, AllocationFailuresLeaveNothing) {
  QX_LOCAL_PROC(ptc_CreatePowder);
  QX_LOCAL_PROC(ptc_CreateBltPowder);
  QX_LOCAL_PROC(ptc_ReAllocMatters);
  QX_LOCAL_PROC(InitSpline);
  EXPECT_EQ(ptc_CreatePowder(0, 0, 0, 0, 40000000, 8, 0, 256, 1, 1, 0, 0, 1, 0, 100, 0, 0, 0, 0),
            nullptr);
  EXPECT_EQ(ptc_CreateBltPowder(PTC_LAYOUT_TOP, 1, 0, 0, 40000, 4000, 4, 1, 0, 256, 1, 1, 0, 0, 1,
                                0, 100, 0, 0, 0, 0),
            nullptr);
  ParticleMatters* set =
      ptc_CreatePowder(0, 0, 0, 0, 4, 8, 0, 256, 1, 1, 0, 0, 1, 0, 100, 0, 0, 0, 0);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(ptc_ReAllocMatters(set, 8), set);
  EXPECT_EQ(ptc_ReAllocMatters(set, 40000000), nullptr);  // and the set is gone
  SplineCurve curve;
  memset(&curve, 0, sizeof curve);
  EXPECT_EQ(InitSpline(&curve, 400000000), 0);
  const SplineCurve zero = {};
  EXPECT_EQ(memcmp(&curve, &zero, sizeof curve), 0);
}

TEST(ShapesDll, SplineWorkedExample) {
  QX_LOCAL_PROC(InitSpline);
  QX_LOCAL_PROC(BuildSpline);
  QX_LOCAL_PROC(CalcSpline);
  QX_LOCAL_PROC(DeleteSpline);
  SplineCurve curve;
  memset(&curve, 0, sizeof curve);
  ASSERT_EQ(InitSpline(&curve, 2), 1);
  const float xs[3] = {0, 1, 2}, ys[3] = {0, 1, 0};
  memcpy(curve.knotX, xs, sizeof xs);
  memcpy(curve.knotY, ys, sizeof ys);
  BuildSpline(&curve);
  EXPECT_EQ(CalcSpline(&curve, 0.5f), 0.6875f);
  EXPECT_EQ(CalcSpline(&curve, 1.5f), 0.6875f);
  EXPECT_EQ(CalcSpline(&curve, 1.0f), 1.0f);
  EXPECT_EQ(CalcSpline(&curve, -1.0f), -1.0f);
  DeleteSpline(&curve);
  EXPECT_EQ(curve.knotX, nullptr);
}

}  // namespace
