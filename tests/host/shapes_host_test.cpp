// Ellipses, particles and splines through qx_utility.dll loaded by name, with
// the DLL's own C runtime generator (msvcrt's, shared with this program).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"
#include "tests/host/blitter_cases.h"
#include "tests/support/particle_model.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::CaseFolder;

// Draws ellipses, steps particle sets and evaluates splines through functions looked up in the
// loaded DLL, then feeds the same functions null, zero, negative and extreme arguments. Good
// results are checked against a hand-drawn pixel map, a replayed random-number model and a spline
// worked out by hand. The bad-argument tables build their particle sets through PointSet, BlockSet
// and LiveSet, and whoever receives a set must delete it. The particle condition and the runtime's
// random generator belong to the process, not to a set, so tests that use them share that state.
TEST(ShapesDll, EllipseFillsAFourByFourBox) {
  QX_LOCAL_PROC(ColorEllipse);
  qxtest::TestSurface s(qxtest::Guarded(4, 4));
  ColorEllipse(s.get(), 0, 0, 4, 4, RGB(255, 255, 255), nullptr, 0, 0, 256);
  // The map agrees with a circle of radius 2 about (2, 2) sampled at pixel centres: (0.5, 0.5) is
  // 4.5 away squared, more than 4, while (1.5, 0.5) is 2.5 away and is filled.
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
  // The vertical acceleration goes in before the horizontal one. The same k is handed to the
  // model's Move, so both sides work under one condition.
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
    // The model copies the new set before anything is emitted, and both generators are seeded
    // after that, so numbers drawn during creation could not shift the comparison.
    qxtest::Model want = qxtest::Model::Of(*set);
    qxtest::Msvcrt model{2026};
    srand(2026);
    // Both sides take each step with the same elapsed time. One draw too many or out of order
    // would shift every later number, so comparing after each step points at the first step that
    // differs.
    for (const qxtest::Step& step : qxtest::kSteps) {
      if (step.emit) {
        ptc_Create(step.elapsed, set);
        want.Emit(step.elapsed, model);
      } else {
        EXPECT_EQ(ptc_Move(step.elapsed, set), want.Move(step.elapsed, model, k));
      }
      qxtest::ExpectSame(*set, want);
    }
    // Equal fields do not prove equal draw counts, because a surplus draw at the very end would
    // change no particle. Comparing the next number from each generator exposes it.
    qxtest::Msvcrt next = model;
    EXPECT_EQ(rand(), next.Next()) << "draws taken";
    ptc_DeleteParticleMatters(set);
  }
  // The condition is not tied to any set and would outlive the deleted ones, so it is zeroed for
  // the tests that run later in this process.
  ptc_SetCondition(0, 0, 0, 0, 0);
}

// In a 32-bit process these arrays cannot be had: nothing is created.
TEST(ShapesDll, AllocationFailuresLeaveNothing) {
  QX_LOCAL_PROC(ptc_CreatePowder);
  QX_LOCAL_PROC(ptc_CreateBltPowder);
  QX_LOCAL_PROC(ptc_ReAllocMatters);
  QX_LOCAL_PROC(InitSpline);
  // Even an entirely free 4 GB address space would leave only about 107 bytes for each of 40
  // million particles.
  EXPECT_EQ(ptc_CreatePowder(0, 0, 0, 0, 40000000, 8, 0, 256, 1, 1, 0, 0, 1, 0, 100, 0, 0, 0, 0),
            nullptr);
  // The particle limit is just 4 here. The size comes from the rectangle, 40000 by 4000, which is
  // 160 million pixels.
  EXPECT_EQ(ptc_CreateBltPowder(PTC_LAYOUT_TOP, 1, 0, 0, 40000, 4000, 4, 1, 0, 256, 1, 1, 0, 0, 1,
                                0, 100, 0, 0, 0, 0),
            nullptr);
  ParticleMatters* set =
      ptc_CreatePowder(0, 0, 0, 0, 4, 8, 0, 256, 1, 1, 0, 0, 1, 0, 100, 0, 0, 0, 0);
  ASSERT_NE(set, nullptr);
  // Growing from 4 to 8 has to hand back the same pointer, so the set's own record stays where it
  // is.
  ASSERT_EQ(ptc_ReAllocMatters(set, 8), set);
  // A failed resize releases the set as well, which is why no delete call follows: the pointer is
  // already dead.
  EXPECT_EQ(ptc_ReAllocMatters(set, 40000000), nullptr);  // and the set is gone
  SplineCurve curve;
  memset(&curve, 0, sizeof curve);
  // 400 million segments need one more knot than that, so knotX and knotY alone would pass 3.2
  // billion bytes. The whole record must still be zero afterwards, with no pointer to a partial
  // allocation left in it.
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
  // Two segments have three knots. InitSpline provides the knot arrays, the caller fills them, and
  // only then can BuildSpline derive the curve that CalcSpline reads.
  ASSERT_EQ(InitSpline(&curve, 2), 1);
  const float xs[3] = {0, 1, 2}, ys[3] = {0, 1, 0};
  memcpy(curve.knotX, xs, sizeof xs);
  memcpy(curve.knotY, ys, sizeof ys);
  BuildSpline(&curve);
  // With zero curvature at both ends the first segment is 1.5x - 0.5x^3, giving 0.75 - 0.0625 =
  // 0.6875 at 0.5. The second segment mirrors it. These values are exact in binary, so plain
  // equality works.
  EXPECT_EQ(CalcSpline(&curve, 0.5f), 0.6875f);
  EXPECT_EQ(CalcSpline(&curve, 1.5f), 0.6875f);
  EXPECT_EQ(CalcSpline(&curve, 1.0f), 1.0f);
  // Left of the first knot the first cubic simply continues: -1.5 + 0.5 = -1. Clamping to the end
  // knot would give 0, and a straight extension would give -1.5.
  EXPECT_EQ(CalcSpline(&curve, -1.0f), -1.0f);
  DeleteSpline(&curve);
  EXPECT_EQ(curve.knotX, nullptr);
}


// ---- Bad arguments ----

const std::vector<qxhost::Blitter> kEllipses = {
    {"ColorEllipse", 1, 1u << 1, [](DibSurface* const* s, int w, int h) {
       // s[1] fills the slot that the 4 by 4 test passes as null, and the row's third field sets
       // the bit of the same index. The lookup sits inside the lambda, so it waits until a case
       // runs and not until the table is initialised.
       QX_PROC(ColorEllipse)(s[0], 0, 0, w, h, RGB(255, 0, 0), s[1], 0, 0, 256);
     }},
    {"ImageEllipse", 2, 1u << 2, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ImageEllipse)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 256);
     }},
};

TEST(BadArguments, Ellipses) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments(qxhost::BlitterCases(kEllipses), nullptr, qxhost::kBlitterPasses);
}

// ---- Bad arguments ----

ParticleMatters* PointSet(int count) {
  // Position (4, 3) is the centre of an 8 by 6 surface. Emission is 100 percent and the random and
  // jitter terms are zero; only count varies between callers.
  return QX_PROC(ptc_CreatePowder)(PTC_EMIT_ALL, 0, 4, 3, count, 2, 0, 256, 1, 10, 0, 30, 1, 0,
                                   100, 0, 0, 0, 0);
}

ParticleMatters* BlockSet(int left, int top, int right, int bottom, int maxAlive, int half) {
  return QX_PROC(ptc_CreateBltPowder)(PTC_LAYOUT_TOP | PTC_EMIT_ALL, 1, left, top, right, bottom,
                                      maxAlive, half, 0, 256, 1, 10, 0, 30, 1, 0, 100, 0, 0, 0, 0);
}

// A point set with live particles in the middle of an 8 x 6 surface.
ParticleMatters* LiveSet() {
  ParticleMatters* set = PointSet(4);
  // Creating a set does not emit by itself; this call brings particles to life so that render
  // cases have something to draw. The result may be null, and callers check it.
  if (set != nullptr) QX_PROC(ptc_Create)(16, set);
  return set;
}

TEST(BadArguments, Particles) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"ptc_ReAllocMatters: null set, zero and negative counts", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(ptc_ReAllocMatters)(nullptr, 4), nullptr);
        EXPECT_EQ(QX_PROC(ptc_ReAllocMatters)(nullptr, -1), nullptr);
        // Each count gets a fresh set because a resize may release the old one. The result
        // overwrites the pointer, and either a null or a usable set is accepted.
        for (int count : {0, -1, INT_MIN}) {
          ParticleMatters* set = PointSet(4);
          ASSERT_NE(set, nullptr);
          set = QX_PROC(ptc_ReAllocMatters)(set, count);
          if (set != nullptr) {
            QX_PROC(ptc_Create)(16, set);
            QX_PROC(ptc_Move)(16, set);
          }
          QX_PROC(ptc_DeleteParticleMatters)(set);
        }
      }},
      {"ptc_DeleteParticleMatters, ptc_Create, ptc_Move, ptc_AutoPos, ptc_UserPos: null set",
          [](const CaseFolder&) {
            QX_PROC(ptc_DeleteParticleMatters)(nullptr);
            QX_PROC(ptc_Create)(16, nullptr);
            EXPECT_EQ(QX_PROC(ptc_Move)(16, nullptr), 0);
            QX_PROC(ptc_AutoPos)(nullptr, 0, 0, 8, 6);
            QX_PROC(ptc_UserPos)(nullptr, 1, 2);
          }},
      {"ptc_CreatePowder: zero and negative counts", [](const CaseFolder&) {
        for (int count : {0, -1, INT_MIN}) {
          ParticleMatters* set = PointSet(count);
          // Refusing the count is as acceptable as returning a set, but a returned set must
          // survive a full cycle, including AutoPos with its corners swapped.
          if (set == nullptr) continue;
          QX_PROC(ptc_Create)(16, set);
          QX_PROC(ptc_Move)(16, set);
          QX_PROC(ptc_AutoPos)(set, 8, 6, 0, 0);
          QX_PROC(ptc_DeleteParticleMatters)(set);
        }
      }},
      {"ptc_CreateBltPowder: zero and negative sizes and counts", [](const CaseFolder&) {
        // Only a half size of zero has a fixed answer. The rows below may give null or a set that
        // works; the last one spans 4294967295 pixels each way, more than a signed 32-bit int
        // holds.
        EXPECT_EQ(BlockSet(0, 0, 8, 6, 4, 0), nullptr);
        const struct {
          int left, top, right, bottom, maxAlive, half;
        } sets[] = {{0, 0, 8, 6, 4, -2},  {8, 6, 0, 0, 4, 1},        {0, 0, 0, 0, 4, 1},
                    {0, 0, 8, 6, 0, 1},   {0, 0, 8, 6, -1, 1},       {0, 0, 8, 6, INT_MIN, 1},
                    {0, 0, 8, 6, 4, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 4, 1}};
        for (const auto& b : sets) {
          ParticleMatters* set = BlockSet(b.left, b.top, b.right, b.bottom, b.maxAlive, b.half);
          if (set == nullptr) continue;
          QX_PROC(ptc_Create)(16, set);
          QX_PROC(ptc_Move)(16, set);
          QX_PROC(ptc_AutoPos)(set, b.right, b.bottom, b.left, b.top);
          QX_PROC(ptc_DeleteParticleMatters)(set);
        }
      }},
      {"ptc_RenderColorParticle, ptc_RenderImageParticle: null set and surfaces", [](const CaseFolder&) {
        qxtest::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
        const std::vector<uint8_t> before = dst.Snapshot();
        ParticleMatters* set = LiveSet();
        ASSERT_NE(set, nullptr);
        QX_PROC(ptc_RenderColorParticle)(dst.get(), nullptr, RGB(255, 0, 0), nullptr, 1);
        QX_PROC(ptc_RenderColorParticle)(nullptr, set, RGB(255, 0, 0), nullptr, 1);
        QX_PROC(ptc_RenderImageParticle)(nullptr, dst.get(), 0, 0, src.get(), 0, 0, nullptr, 0, 0, 1);
        QX_PROC(ptc_RenderImageParticle)(set, dst.get(), 0, 0, nullptr, 0, 0, nullptr, 0, 0, 1);
        QX_PROC(ptc_RenderImageParticle)(set, nullptr, 0, 0, src.get(), 0, 0, nullptr, 0, 0, 1);
        EXPECT_EQ(dst.Snapshot(), before) << "a null set or surface drew";
        // The control call repeats the arguments with nothing missing. Without it, the unchanged
        // snapshot above could merely mean that the particles were out of view.
        QX_PROC(ptc_RenderImageParticle)(set, dst.get(), 0, 0, src.get(), 0, 0, nullptr, 0, 0, 1);
        EXPECT_NE(dst.Snapshot(), before) << "the control call drew nothing";
        QX_PROC(ptc_DeleteParticleMatters)(set);
      }},
      {"ptc_BlockBlt: null set and surfaces", [](const CaseFolder&) {
        qxtest::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
        QX_PROC(ptc_BlockBlt)(nullptr, dst.get(), src.get());
        ParticleMatters* set = BlockSet(0, 0, 8, 6, 4, 1);
        ASSERT_NE(set, nullptr);
        QX_PROC(ptc_BlockBlt)(set, nullptr, nullptr);
        QX_PROC(ptc_BlockBlt)(set, dst.get(), nullptr);
        QX_PROC(ptc_BlockBlt)(set, nullptr, src.get());
        QX_PROC(ptc_DeleteParticleMatters)(set);
      }},
      {"ptc_ColorEraseParticle, ptc_ImageEraseParticle: null set and surfaces", [](const CaseFolder&) {
        qxtest::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
        QX_PROC(ptc_ColorEraseParticle)(16, nullptr, dst.get(), RGB(1, 2, 3), nullptr, src.get());
        QX_PROC(ptc_ImageEraseParticle)(16, nullptr, dst.get(), src.get(), nullptr, src.get());
        QX_PROC(ptc_ImageEraseParticle)(16, nullptr, nullptr, nullptr, nullptr, nullptr);
        ParticleMatters* set = LiveSet();
        ASSERT_NE(set, nullptr);
        // The snapshot is taken after the null-set calls, so whether those touch the destination
        // is left open. Only the calls with a live set and a missing surface must leave it
        // unchanged.
        const std::vector<uint8_t> before = dst.Snapshot();
        QX_PROC(ptc_ColorEraseParticle)(16, set, nullptr, RGB(1, 2, 3), nullptr, nullptr);
        QX_PROC(ptc_ImageEraseParticle)(16, set, dst.get(), nullptr, nullptr, nullptr);
        QX_PROC(ptc_ImageEraseParticle)(16, set, nullptr, src.get(), nullptr, nullptr);
        EXPECT_EQ(dst.Snapshot(), before) << "a null dest or source drew particles";
        QX_PROC(ptc_DeleteParticleMatters)(set);
      }},
  });
}

// ---- Bad arguments ----

TEST(BadArguments, Splines) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"InitSpline: null curve, zero and negative counts", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(InitSpline)(nullptr, 3), 0);
        const SplineCurve zero{};
        for (int count : {0, -1, INT_MIN}) {
          SplineCurve curve{};
          EXPECT_EQ(QX_PROC(InitSpline)(&curve, count), 0) << count;
          // A refused count must leave the record all zero, so a later DeleteSpline finds no stray
          // pointers.
          EXPECT_EQ(memcmp(&curve, &zero, sizeof curve), 0) << count;
        }
      }},
      {"DeleteSpline, BuildSpline, CalcSpline: null and empty curves", [](const CaseFolder&) {
        QX_PROC(DeleteSpline)(nullptr);
        QX_PROC(BuildSpline)(nullptr);
        EXPECT_EQ(QX_PROC(CalcSpline)(nullptr, 0.5f), 0.0f);
        SplineCurve empty{};
        QX_PROC(BuildSpline)(&empty);
        EXPECT_EQ(QX_PROC(CalcSpline)(&empty, 0.5f), 0.0f);
        QX_PROC(DeleteSpline)(&empty);
      }},
      {"BuildSpline, CalcSpline: segment counts without arrays", [](const CaseFolder&) {
        // A count of 2 looks valid while the arrays are null, so testing the count alone is not
        // enough. The result is left open; the calls only have to return.
        for (int count : {2, -3, INT_MIN}) {
          SplineCurve curve{};
          curve.segmentCount = count;
          QX_PROC(BuildSpline)(&curve);
          QX_PROC(CalcSpline)(&curve, 0.5f);
        }
      }},
  });
}

}  // namespace
