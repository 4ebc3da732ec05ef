/*
 * Drives the particle set functions through creation, layout, emission, movement and rendering,
 * and checks the results against a reference model or against numbers worked out by hand. Random
 * draws are made repeatable by swapping the library's generator for one with a known seed, while a
 * second generator with the same seed feeds the model, so both sides must take the same draws in
 * the same order. Wind and acceleration are global to the library rather than part of a set, so
 * the fixture clears them around each test. The rendering tests write particles straight into a
 * set and repeat the drawing on a second surface with direct ellipse calls.
 */
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>
#include <time.h>

#include <iterator>
#include <memory>
#include <vector>

#include "particle/particle_internal.h"
#include "platform/override.h"
#include "draw/ellipse_fill.h"
#include "qx_utility.h"
#include "tests/support/particle_model.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::Model;
using qxtest::Msvcrt;

// The library draws from this generator while a ModelRandom guard lives.
Msvcrt g_library{0};
// The override takes a bare function pointer, which carries no state, so the generator has to sit
// at namespace scope for this function to reach it.
int LibraryRand() { return g_library.Next(); }

// Constructing one also restarts the library's sequence at the seed. Values can therefore be
// predicted only from this point on, counting the draws taken since.
struct ModelRandom {
  explicit ModelRandom(uint32_t seed) : guard(qx::ParticleRandom, &LibraryRand) { g_library.state = seed; }
  qx::ScopedOverride<int (*)()> guard;
};

// unique_ptr does not call its deleter for null, so a failed creation can be held in a SetPtr and
// compared with nullptr.
struct SetDeleter {
  void operator()(ParticleMatters* s) const { ptc_DeleteParticleMatters(s); }
};
using SetPtr = std::unique_ptr<ParticleMatters, SetDeleter>;

// For a block set the area fixes the number of particles and c.count only caps how many may live
// at once; for a point set c.count is the number of particles itself. With half-size 8, the 48x32
// area would hold 48 x 32 / (16 x 16) = 6 blocks.
SetPtr Create(const qxtest::SequenceCase& c) {
  if (c.blocks)
    return SetPtr(ptc_CreateBltPowder(c.flags, c.rebirthLimit, 0, 0, 48, 32, c.count, c.sizeStart,
                                      c.sizeEnd, c.life, c.decayBase, c.speed, c.direction,
                                      c.spread, c.accelScale, c.scatter, c.emitPercent,
                                      c.decayRandom, c.speedRandom, c.jitterX, c.jitterY));
  return SetPtr(ptc_CreatePowder(c.flags, c.rebirthLimit, 31, 17, c.count, c.sizeStart, c.sizeEnd,
                                 c.life, c.decayBase, c.speed, c.direction, c.spread, c.accelScale,
                                 c.scatter, c.emitPercent, c.decayRandom, c.speedRandom, c.jitterX,
                                 c.jitterY));
}

// A plain point set: every particle emitted at the first step.
SetPtr PointSet(int count, int life = 256, unsigned rebirth = 0, unsigned flags = PTC_EMIT_ALL) {
  // Emits at (10, 10), size 8 shrinking to 0, decay 100, speed 100, direction 0, 100 percent
  // emission. Spread, scatter, jitter and the random ranges are 0, so speed and decay come out as
  // exactly 100 although an emission still takes its draws.
  return SetPtr(ptc_CreatePowder(flags, rebirth, 10, 10, count, 8, 0, life, 100, 100, 0.0, 0, 1.0,
                                 0, 100, 0, 0, 0, 0));
}

// ptc_SetCondition takes no set: its values act on whichever set moves next. Clearing them on both
// sides keeps one test's wind out of another, and the final 0 leaves the generator unseeded.
class Particles : public testing::Test {
 protected:
  void SetUp() override { ptc_SetCondition(0, 0, 0, 0, 0); }
  void TearDown() override { ptc_SetCondition(0, 0, 0, 0, 0); }
};

// Every field after every step, against the model fed the same draws: a
// reordered draw, a wrong cast or a changed formula shows here.
TEST_F(Particles, StepsFollowTheModelDrawForDraw) {
  const qxtest::Conditions& k = qxtest::kConditions;
  // The vertical acceleration comes before the horizontal one in this call.
  ptc_SetCondition(k.driftX, k.driftY, k.accelY, k.accelX, 0);
  for (const qxtest::SequenceCase& c : qxtest::kSequenceCases) {
    SCOPED_TRACE(c.name);
    // Both generators restart inside the loop, before the set is created, so a case does not
    // depend on the draws of the case before it, and a draw taken during creation would show in
    // the final state check.
    ModelRandom random(12345);
    Msvcrt model{12345};
    SetPtr set = Create(c);
    ASSERT_NE(set, nullptr);
    // The model starts from the created set, so this test judges the steps, not the values
    // creation stored.
    Model want = Model::Of(*set);
    int emitted = 0;
    for (const qxtest::Step& step : qxtest::kSteps) {
      SCOPED_TRACE(testing::Message() << (step.emit ? "emit " : "move ") << step.elapsed);
      if (step.emit) {
        ptc_Create(step.elapsed, set.get());
        want.Emit(step.elapsed, model);
      } else {
        EXPECT_EQ(ptc_Move(step.elapsed, set.get()), want.Move(step.elapsed, model, k));
      }
      qxtest::ExpectSame(*set, want);
      // This adds up the live counts after the steps, not the number of emissions. It only has to
      // end above 0, so that two idle sequences cannot pass as a match.
      emitted += set->aliveCount;
    }
    // An extra or missing draw whose value reached no field would pass the field comparison; the
    // generator state still reveals it.
    EXPECT_EQ(g_library.state, model.state) << "draws taken";
    EXPECT_GT(emitted, 0);  // the case exercised emission
  }
}

// One block layout and its expected result. r is half the side of a block, and homes may list
// fewer entries than count but never more, because the check indexes the particle array by it.
struct LayoutCase {
  const char* name;
  unsigned flags;
  RECT area;
  int r;
  int count;
  std::vector<POINT> homes;  // of the first particles
};

TEST_F(Particles, BlockCountsAndLayouts) {
  // Blocks are centred r in from the area's edge and advance by 2r. In the 30 wide case the left
  // edges run 0, 8, 16, 24, and the next, 32, wraps at 30 to 2; adding the half-size 4 gives the
  // home x of 6.
  const LayoutCase cases[] = {
      {"64x32 in blocks of 16 from the top", PTC_LAYOUT_TOP, {0, 0, 64, 32}, 8, 8,
       {{8, 8}, {24, 8}, {40, 8}, {56, 8}, {8, 24}, {24, 24}, {40, 24}, {56, 24}}},
      {"10x10 in blocks of 8 rounds half up", PTC_LAYOUT_TOP, {0, 0, 10, 10}, 4, 2, {{4, 4}, {12, 4}}},
      {"40x40 from the top", PTC_LAYOUT_TOP, {0, 0, 40, 40}, 10, 4, {{10, 10}, {30, 10}, {10, 30}, {30, 30}}},
      {"40x40 from the bottom", PTC_LAYOUT_BOTTOM, {0, 0, 40, 40}, 10, 4,
       {{10, 30}, {30, 30}, {10, 10}, {30, 10}}},
      {"centre", PTC_LAYOUT_CENTRE, {0, 0, 100, 40}, 10, 10, {{50, 20}, {50, 20}, {50, 20}}},
      {"offset area", PTC_LAYOUT_TOP, {5, 7, 29, 23}, 4, 6, {{9, 11}, {17, 11}, {25, 11}, {9, 19}}},
      // 30 is not a multiple of 8: the second row is shifted by the remainder.
      {"width not a multiple of a block", PTC_LAYOUT_TOP, {0, 0, 30, 16}, 4, 8,
       {{4, 4}, {12, 4}, {20, 4}, {28, 4}, {6, 12}}},
      {"no layout", 0, {0, 0, 40, 40}, 10, 4, {{0, 0}, {0, 0}}},
      {"two layouts select none", PTC_LAYOUT_TOP | PTC_LAYOUT_BOTTOM, {0, 0, 40, 40}, 10, 4, {{0, 0}}},
      {"grid over an area of width 0 keeps the homes", PTC_LAYOUT_BOTTOM, {5, 0, 5, 40}, 10, 0, {}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetPtr set(ptc_CreateBltPowder(c.flags, 1, c.area.left, c.area.top, c.area.right, c.area.bottom,
                                   3, c.r, 0, 256, 10, 10, 0, 0, 1, 0, 100, 0, 0, 0, 0));
    ASSERT_NE(set, nullptr);
    // The count is the area over the area of one block, rounded to nearest: 10x10 over 8x8 is 1.56
    // and gives 2, 30x16 over 8x8 is 7.5 and gives 8.
    EXPECT_EQ(set->count, c.count);
    // Creation adds PTC_BLOCKS to the caller's flags, and changes nothing else in them even when
    // the layout bits conflict.
    EXPECT_EQ(set->flags, c.flags | PTC_BLOCKS);
    EXPECT_EQ(set->sizeStart, c.r);
    EXPECT_EQ(set->maxAlive, 3);
    for (size_t i = 0; i < c.homes.size(); ++i) {
      EXPECT_EQ(set->particles[i].homeX, c.homes[i].x) << "particle " << i;
      EXPECT_EQ(set->particles[i].homeY, c.homes[i].y) << "particle " << i;
    }
  }
  // ptc_AutoPos lays out over the rectangle it is given without storing it.
  SetPtr set(ptc_CreateBltPowder(PTC_LAYOUT_TOP, 1, 0, 0, 40, 40, 4, 10, 0, 256, 10, 10, 0, 0, 1, 0,
                                 100, 0, 0, 0, 0));
  // The rectangle is 20 wide, exactly one block, so the particles stack in one column: particle 0
  // at (110, 210) and particle 1 at (110, 230).
  ptc_AutoPos(set.get(), 100, 200, 120, 300);
  EXPECT_EQ(set->particles[1].homeX, 110);
  EXPECT_EQ(set->particles[1].homeY, 230);
  EXPECT_EQ(set->area.left, 0);
  ptc_AutoPos(set.get(), 50, 0, 50, 40);  // no width to wrap at: homes stay
  EXPECT_EQ(set->particles[1].homeX, 110);
  EXPECT_EQ(set->particles[1].homeY, 230);
  // A width-0 grid at emission leaves the home where it was.
  set->area.right = set->area.left;
  // The flag was left out at creation and is needed now, since without an emission flag ptc_Create
  // would bring nothing to life.
  set->flags |= PTC_EMIT_ALL;
  ptc_Create(10, set.get());
  EXPECT_EQ(set->aliveCount, 4);
  EXPECT_EQ(set->particles[1].homeX, 110);
  // A block particle starts at its home, here without scatter, so x repeats the 110 that
  // ptc_AutoPos left behind.
  EXPECT_EQ(set->particles[1].x, 110);
}

TEST_F(Particles, BlockSetsWithoutAWholeCountAreNotCreated) {
  struct Row {
    const char* name;
    // The half-size 0 makes the block area 0. The second area gives -64 x 32 / 256 = -8 blocks,
    // and the third 4e9 x 4e9 / 4 = 4e18; neither is a usable count.
    int left, top, right, bottom, r;
  } rows[] = {{"half-size 0", 0, 0, 64, 32, 0},
              {"negative area", 0, 0, -64, 32, 8},
              {"count past 32 bits", -2000000000, -2000000000, 2000000000, 2000000000, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ptc_CreateBltPowder(PTC_LAYOUT_TOP, 1, r.left, r.top, r.right, r.bottom, 4, r.r, 0,
                                  256, 10, 10, 0, 0, 1, 0, 100, 0, 0, 0, 0),
              nullptr);
  }
  EXPECT_EQ(ptc_CreatePowder(0, 0, 0, 0, -1, 8, 0, 256, 10, 10, 0, 0, 1, 0, 100, 0, 0, 0, 0), nullptr);
  // A tiny area rounds to no block: a set without particles that every call accepts.
  SetPtr none(ptc_CreateBltPowder(PTC_LAYOUT_TOP | PTC_EMIT_ALL, 1, 0, 0, 3, 3, 4, 8, 0, 256, 10,
                                  10, 0, 0, 1, 0, 100, 0, 0, 0, 0));
  // 3x3 over 16x16 is about 0.04 and rounds to 0. Unlike the rows above this is a valid set, so
  // callers must tell an empty set from a null one.
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->count, 0);
  ptc_Create(10, none.get());
  EXPECT_EQ(none->emitLimit, 4);  // the cap is lifted all the same
  EXPECT_EQ(ptc_Move(10, none.get()), 0);
}

TEST_F(Particles, PointSetCreationFillsTheRecord) {
  // The numeric arguments all differ, so two that were swapped on the way into the record cannot
  // cancel out.
  SetPtr set(ptc_CreatePowder(PTC_EMIT_RAMP, 3, -4, 9, 5, 6, 2, 200, 11, 12, 13.5, 14, 15.5, 16,
                              17, 18, 19, 20, 21));
  ASSERT_NE(set, nullptr);
  const ParticleMatters& s = *set;
  // Creating a point set adds PTC_USER_POS, as creating a block set adds PTC_BLOCKS.
  EXPECT_EQ(s.flags, PTC_EMIT_RAMP | PTC_USER_POS);
  EXPECT_EQ(s.rebirthLimit, 3u);
  EXPECT_EQ(s.emitX, -4);
  EXPECT_EQ(s.emitY, 9);
  EXPECT_EQ(s.count, 5);
  // A point set has no separate cap: maxAlive starts equal to count.
  EXPECT_EQ(s.maxAlive, 5);
  EXPECT_EQ(s.aliveCount, 0);
  EXPECT_EQ(s.emitLimit, 0);
  EXPECT_EQ(s.sizeStart, 6);
  EXPECT_EQ(s.sizeEnd, 2);
  EXPECT_EQ(s.life, 200);
  EXPECT_EQ(s.decayBase, 11);
  EXPECT_EQ(s.speed, 12);
  EXPECT_EQ(s.direction, 13.5);
  EXPECT_EQ(s.spread, 14);
  EXPECT_EQ(s.accelScale, 15.5);
  EXPECT_EQ(s.scatter, 16);
  EXPECT_EQ(s.emitPercent, 17u);
  EXPECT_EQ(s.decayRandom, 18u);
  EXPECT_EQ(s.speedRandom, 19);
  EXPECT_EQ(s.jitterX, 20u);
  EXPECT_EQ(s.jitterY, 21u);
  for (int i = 0; i < 5; ++i) {
    // Life 0 marks a particle as dead, which is what makes it available for emission.
    EXPECT_EQ(s.particles[i].life, 0);
    EXPECT_EQ(s.particles[i].emitCount, 0u);
  }
  ptc_UserPos(set.get(), 70, 80);
  EXPECT_EQ(s.emitX, 70);
  EXPECT_EQ(s.emitY, 80);
}

TEST_F(Particles, EmissionCaps) {
  ModelRandom random(7);
  // PTC_EMIT_ALL at 100 percent: min(maxAlive, count) in index order.
  SetPtr blocks(ptc_CreateBltPowder(PTC_LAYOUT_TOP | PTC_EMIT_ALL, 0, 0, 0, 64, 32, 3, 8, 0, 256,
                                    10, 10, 0, 0, 1, 0, 100, 0, 0, 0, 0));
  ptc_Create(10, blocks.get());
  EXPECT_EQ(blocks->aliveCount, 3);
  // The area holds 8 particles but the cap is 3, so exactly indices 0 to 2 come alive.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(blocks->particles[i].life > 0, i < 3) << i;

  // With neither emission flag the limit stays at 0, so repeated steps emit nothing even at 100
  // percent.
  SetPtr none = PointSet(4, 256, 0, 0);
  for (int step = 0; step < 5; ++step) ptc_Create(10, none.get());
  EXPECT_EQ(none->aliveCount, 0);
  EXPECT_EQ(none->emitLimit, 0);

  // The ramp raises emitLimit by one per step. Four steps stay below the cap of 6, so the live
  // count follows the step number.
  SetPtr ramp = PointSet(6, 256, 0, PTC_EMIT_RAMP);
  for (int step = 1; step <= 4; ++step) {
    ptc_Create(10, ramp.get());
    EXPECT_EQ(ramp->aliveCount, step);
    EXPECT_EQ(ramp->emitLimit, step);
  }
  ptc_Create(0, ramp.get());  // no time passed: nothing happens
  EXPECT_EQ(ramp->aliveCount, 4);
  EXPECT_EQ(ramp->emitLimit, 4);
}

TEST_F(Particles, RebirthLimit) {
  ModelRandom random(99);
  // 1 allows one birth per particle; 0 means no limit.
  for (unsigned limit : {1u, 0u}) {
    SCOPED_TRACE(limit);
    SetPtr set = PointSet(3, 100, limit);
    set->decayBase = 1000;  // dies within 100 ms
    ptc_Create(10, set.get());
    EXPECT_EQ(set->aliveCount, 3);
    // 100 - 0.1 x 1000 leaves life exactly 0: dead.
    EXPECT_EQ(ptc_Move(100, set.get()), 1);  // the step in which the last dies
    EXPECT_EQ(set->aliveCount, 0);
    // The result tells whether anything was alive when the step began, which is why the step that
    // killed the last particle still returned 1 and this one returns 0.
    EXPECT_EQ(ptc_Move(200, set.get()), 0);
    ptc_Create(10, set.get());
    EXPECT_EQ(set->aliveCount, limit == 1 ? 0 : 3);
    // Births are counted only while a limit is set: with limit 0 the counter is still 0 after two
    // emissions.
    EXPECT_EQ(set->particles[2].emitCount, limit == 1 ? 1u : 0u);
  }
}

// Direction 0 points up, which is negative y, and angles grow clockwise, so 90 launches to the
// right.
TEST_F(Particles, LaunchDirectionsAndSizes) {
  ModelRandom random(3);
  struct Row {
    double direction, vx, vy;
  } rows[] = {{0, 0, -100}, {90, 100, 0}, {180, 0, 100}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.direction);
    SetPtr set = PointSet(2);
    // Direction is read at emission, so changing it after creation but before ptc_Create takes
    // effect.
    set->direction = r.direction;
    ptc_Create(10, set.get());
    // The degree factor is 3.14159 / 180, so the bearing is off by a hair.
    EXPECT_NEAR(set->particles[1].vx, r.vx, 0.01);
    EXPECT_NEAR(set->particles[1].vy, r.vy, 0.01);
  }
  // sizeStart 8, sizeEnd 0, life 256: size 4 at remaining life 128.
  SetPtr set = PointSet(1);
  // Decay is life lost per second: 1000 ms at 128 takes life from 256 to 128. Size is then 0 + (8
  // - 0) x 128 / 256 = 4. It must be set before the emission, which stores the decay in the
  // particle.
  set->decayBase = 128;
  ptc_Create(10, set.get());
  EXPECT_EQ(set->particles[0].size, 8);
  ptc_Move(1000, set.get());
  EXPECT_EQ(set->particles[0].life, 128);
  EXPECT_EQ(set->particles[0].size, 4);
  set->sizeEnd = 8;  // start equals end: the size never changes
  // The size goes from 4 back to 8 because the move computes it anew from the two end sizes.
  ptc_Move(500, set.get());
  EXPECT_EQ(set->particles[0].size, 8);
}

TEST_F(Particles, ZeroElapsedMoveOnlyKicks) {
  ModelRandom random(5);
  SetPtr set = PointSet(2);
  set->jitterX = 50;
  set->jitterY = 50;
  // Non-zero conditions make the unchanged position below meaningful: drift applied without regard
  // to elapsed time would move the particle.
  ptc_SetCondition(10, 10, 10, 10, 0);
  ptc_Create(10, set.get());
  const Particle before = set->particles[0];
  // Copies the generator state after the emission has taken its draws, so the next two model draws
  // are the kicks.
  Msvcrt model{g_library.state};
  EXPECT_EQ(ptc_Move(0, set.get()), 1);
  const Particle& after = set->particles[0];
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.life, before.life);
  // The horizontal kick takes the first draw and the vertical kick the second; swapping these two
  // checks would compare the wrong draws.
  EXPECT_EQ(after.vx, before.vx + qxtest::Kick(model.Next(), 50));
  EXPECT_EQ(after.vy, before.vy + qxtest::Kick(model.Next(), 50));
}

// Ranges whose divisors would be 0: the speed divisor has no random part and
// the full decay range takes the draw as it is.
TEST_F(Particles, DegenerateRandomRanges) {
  ModelRandom random(2024);
  Msvcrt model{2024};
  SetPtr set = PointSet(1);
  set->speedRandom = -1;
  // This value plus one wraps to 0 in 32 bits, just as -1 plus one does for the speed range.
  set->decayRandom = 0xFFFFFFFFu;
  ptc_Create(10, set.get());
  model.Next();  // percent test
  model.Next();  // speed divisor
  // The decay is the third draw of an emission, added whole to the base of 100.
  EXPECT_EQ(set->particles[0].decay, model.Next() + 100);
  EXPECT_NEAR(set->particles[0].vy, -100, 0.01);  // divisor 1: full speed
}

TEST_F(Particles, ReseedTakesTheCalendarTime) {
  static unsigned seen = 0;
  static int calls = 0;
  // A lambda without captures converts to a function pointer and can still write the static
  // variables.
  qx::ScopedOverride<void (*)(unsigned)> guard(qx::ParticleSeed, [](unsigned s) {
    seen = s;
    ++calls;
  });
  ptc_SetCondition(1, 2, 3, 4, 0);
  EXPECT_EQ(calls, 0);
  // The clock may tick during the call, so the seed is checked against readings taken before and
  // after instead of a single value.
  const unsigned before = static_cast<unsigned>(time(nullptr));
  ptc_SetCondition(1, 2, 3, 4, 1);
  const unsigned after = static_cast<unsigned>(time(nullptr));
  EXPECT_EQ(calls, 1);
  EXPECT_GE(seen, before);
  EXPECT_LE(seen, after);
}

TEST_F(Particles, ConditionsArgumentOrder) {
  ModelRandom random(1);
  SetPtr set = PointSet(1);
  // With no launch speed, the velocity after the step comes from acceleration alone.
  set->speed = 0;
  set->accelScale = 2;
  ptc_Create(10, set.get());
  ptc_SetCondition(10, 20, 300, 4000, 0);  // driftX, driftY, accelY, accelX
  ptc_Move(1000, set.get());
  const Particle& p = set->particles[0];
  EXPECT_NEAR(p.vx, 8000, 1e-6);
  EXPECT_NEAR(p.vy, 600, 1e-6);
  // Over one second vx becomes 4000 x 2 = 8000 and vy 300 x 2 = 600. The position then uses the
  // new velocity plus drift, so x moves by 8000 + 10 and y by 600 + 20; drift does not enter the
  // velocity.
  EXPECT_NEAR(p.x, 10 + 8010, 1e-6);
  EXPECT_NEAR(p.y, 10 + 620, 1e-6);
}

TEST_F(Particles, ReAllocAndDelete) {
  EXPECT_EQ(ptc_ReAllocMatters(nullptr, 4), nullptr);
  ptc_DeleteParticleMatters(nullptr);
  SetPtr set = PointSet(3);
  ModelRandom random(1);
  ptc_Create(10, set.get());
  // Resizing returns the set it was given, so the SetPtr remains the owner and the result must not
  // be wrapped in a second one.
  ParticleMatters* same = ptc_ReAllocMatters(set.get(), 7);
  ASSERT_EQ(same, set.get());
  EXPECT_EQ(set->count, 7);
  EXPECT_EQ(set->aliveCount, 3);  // the counters are kept
  EXPECT_EQ(set->maxAlive, 3);
  // The new array is cleared, the first three particles included, even though aliveCount still
  // says 3.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(set->particles[i].life, 0) << i;
  ASSERT_EQ(ptc_ReAllocMatters(set.get(), 0), set.get());
  EXPECT_EQ(set->count, 0);
  EXPECT_EQ(set->particles, nullptr);
  // A negative count cannot be allocated: the set is freed.
  EXPECT_EQ(ptc_ReAllocMatters(set.release(), -2), nullptr);
}

TEST_F(Particles, NullSetsAreIgnored) {
  ptc_Create(10, nullptr);
  EXPECT_EQ(ptc_Move(10, nullptr), 0);
  ptc_AutoPos(nullptr, 0, 0, 10, 10);
  ptc_UserPos(nullptr, 1, 1);
  qxtest::TestSurface dest(8, 8, 24, 1);
  const std::vector<uint8_t> before = dest.Snapshot();
  ptc_RenderColorParticle(dest.get(), nullptr, 0, nullptr, 1);
  ptc_RenderImageParticle(nullptr, dest.get(), 0, 0, dest.get(), 0, 0, nullptr, 0, 0, 1);
  EXPECT_EQ(dest.Snapshot(), before);
}

// The renderers draw each live particle as the ellipse call with the
// arguments the particle gives, and nothing for the others.
TEST_F(Particles, RenderersDrawThroughTheEllipseFills) {
  SetPtr set = PointSet(4);
  Particle* p = set->particles;
  // Entries start with size, x, y, the velocity and life; the homes follow later. The fractions
  // check truncation: 12.7 draws at 12 and a life of 128.9 gives strength 128.
  const Particle live[] = {
      {5, 12.7, 9.2, 0, 0, 256, 0, 10, 11, 0},  {4, 30.1, 20.9, 0, 0, 128.9, 0, 25, 12, 0},
      {3, 6.0, 28.5, 0, 0, 0, 0, 20, 20, 0},    // dead: not drawn
      {0, 20.0, 20.0, 0, 0, 200, 0, 20, 20, 0},  // size 0: nothing
  };
  // The particles are written directly, without an emission, so aliveCount remains 0. The
  // renderers go by the life of each particle, not by that counter.
  for (int i = 0; i < 4; ++i) p[i] = live[i];

  for (int fade : {0, 1}) {
    SCOPED_TRACE(fade);
    using qxtest::EitherGuard;
    qxtest::TestSurface got(EitherGuard(40, 36)), want(EitherGuard(40, 36)),
        source(EitherGuard(44, 40)), mask(EitherGuard(44, 40)), blank(EitherGuard(40, 36));
    // The same seed gives got, want and blank identical starting pixels, so later differences come
    // from drawing alone.
    got.FillRandom(1);
    want.FillRandom(1);
    blank.FillRandom(1);
    source.FillRandom(2);
    mask.FillRandom(3);

    ptc_RenderImageParticle(set.get(), got.get(), 1, -2, source.get(), 3, 4, mask.get(), 5, 6, fade);
    for (int i = 0; i < 2; ++i) {
      const int s = p[i].size;
      const int strength = fade ? static_cast<int>(p[i].life) : 256;
      // For particle 0 with size 5 the target corner is (12 - 5 + 1, 9 - 5 - 2) = (8, 2) and the
      // side 10. Source and mask are addressed from the home, not the position: (10 - 5 + 3, 11 -
      // 5 + 4) = (8, 10) in the source and (10, 12) in the mask.
      ImageEllipse(want.get(), static_cast<int>(p[i].x) - s + 1, static_cast<int>(p[i].y) - s - 2,
                   2 * s, 2 * s, source.get(), p[i].homeX - s + 3, p[i].homeY - s + 4, mask.get(),
                   p[i].homeX - s + 5, p[i].homeY - s + 6, strength);
    }
    EXPECT_EQ(got.Snapshot(), want.Snapshot());

    // Taken between the two renderers, so the colour pass can be judged apart from the image pass
    // beneath it.
    const std::vector<uint8_t> imageOnly = got.Snapshot();
    ptc_RenderColorParticle(got.get(), set.get(), RGB(250, 10, 90), mask.get(), fade);
    // With fade off the colour renderer passes strength 0: nothing changes.
    if (fade)
      EXPECT_NE(got.Snapshot(), imageOnly);
    else
      EXPECT_EQ(got.Snapshot(), imageOnly);
    for (int i = 0; i < 2; ++i) {
      const int s = p[i].size;
      const int strength = fade ? static_cast<int>(p[i].life) : 0;
      ColorEllipse(want.get(), static_cast<int>(p[i].x) - s, static_cast<int>(p[i].y) - s, 2 * s,
                   2 * s, RGB(250, 10, 90), mask.get(), p[i].homeX - s, p[i].homeY - s, strength);
    }
    EXPECT_EQ(got.Snapshot(), want.Snapshot());

    EXPECT_NE(got.Snapshot(), blank.Snapshot());  // something was drawn
  }
}

// With fade, remaining life 128 is half strength: one byte moved halfway.
TEST_F(Particles, FadeIsTheRemainingLife) {
  SetPtr set = PointSet(1);
  set->particles[0] = Particle{2, 4, 4, 0, 0, 128, 0, 4, 4, 0};
  qxtest::TestSurface dest(qxtest::Guarded(8, 8)), source(qxtest::Guarded(8, 8, true));
  dest.Fill(0);
  source.Fill(200);
  ptc_RenderImageParticle(set.get(), dest.get(), 0, 0, source.get(), 0, 0, nullptr, 0, 0, 1);
  // A row is 8 pixels of 3 bytes, 24 in all. The source's 200 at strength 128 of 256 over 0 gives
  // 100.
  EXPECT_EQ(dest.Bytes()[4 * 24 + 3 * 3], 100);  // memory row 4, column 3
  ptc_RenderImageParticle(set.get(), dest.get(), 0, 0, source.get(), 0, 0, nullptr, 0, 0, 0);
  EXPECT_EQ(dest.Bytes()[4 * 24 + 3 * 3], 200);
}

// Sets of very large particles around a small surface: every frame's work is
// bounded by what the particles can touch (the walk counts its steps).
TEST_F(Particles, HugeParticlesAreBoundedWork) {
  // An ellipse is twice the particle size across, so the first two sizes fall on either side of
  // kEllipseMaxSide. From 1 << 30 on, doubling no longer fits in an int.
  const int sizes[] = {qx::kEllipseMaxSide / 2, qx::kEllipseMaxSide / 2 + 1, 1 << 30,
                       INT32_MAX / 2 + 1, INT32_MAX};
  qxtest::TestSurface dest(qxtest::Guarded(64, 48)), source(qxtest::Guarded(64, 48, true));
  source.FillRandom(3);
  for (int size : sizes) {
    SCOPED_TRACE(size);
    for (int emitX : {10, -300000000, 2000000000}) {
      SetPtr set(ptc_CreatePowder(PTC_EMIT_ALL, 0, emitX, 10, 32, size, size, 256, 10, 500, 45.0,
                                  180, 1.0, 0, 100, 0, 0, 0, 0));
      ASSERT_NE(set, nullptr);
      // The step counter runs on across calls, so only its growth over these frames counts.
      const uint64_t before = qx::EllipseWalkSteps();
      for (int frame = 0; frame < 3; ++frame) {
        ptc_Move(16, set.get());
        ptc_Create(16, set.get());
        ptc_RenderColorParticle(dest.get(), set.get(), RGB(1, 2, 3), source.get(), 1);
        ptc_RenderImageParticle(set.get(), dest.get(), 0, 0, source.get(), 0, 0, dest.get(), 0, 0,
                                1);
      }
      // 3 frames x 2 renderers x 32 particles, with 1000 steps allowed per ellipse, makes 192000.
      // Counting steps instead of time keeps the bound independent of the machine.
      EXPECT_LE(qx::EllipseWalkSteps() - before, 3u * 2 * 32 * 1000) << emitX;
    }
  }
}

// Particles around and past every edge of guarded surfaces, with homes past
// the source and mask edges and near the ends of the int range: both
// renderers draw exactly the ellipse calls the particles give, and nothing
// reaches outside a buffer.
TEST_F(Particles, RenderersAroundEveryEdgeOfGuardedSurfaces) {
  const double spots[] = {-2.1e9, -1000, -41, -9, -1, 0, 2.5, 17, 30, 33, 47, 2.1e9};
  const int sizes[] = {1, 3, 8, 21};
  // The size comes from the two arrays, 12 x 4 = 48, so that adding a spot or a size cannot make n
  // run past the particles.
  SetPtr set = PointSet(static_cast<int>(std::size(spots) * std::size(sizes)));
  int n = 0;
  for (double spot : spots)
    for (int size : sizes) {
      Particle& p = set->particles[n];
      p = Particle{};
      p.size = size;
      p.x = spot;
      // 5, and 7 for the home, share no factor with the 12 spots, so as n advances both indices
      // pass through the whole list while x stays on one spot for four particles. Changing the
      // number of spots can break that.
      p.y = spots[(n * 5) % std::size(spots)];
      // Lives run from 40 to 87, so no two particles draw at the same strength.
      p.life = 40 + n;
      p.homeX = static_cast<int32_t>(spots[(n * 7) % std::size(spots)]);
      p.homeY = static_cast<int32_t>(spot) / 2;
      ++n;
    }
  // The expected coordinates are summed in 64 bits, where they cannot overflow, and reduced to
  // their low 32 bits. A value in range, such as -2100000000 - 21, passes unchanged.
  auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    using qxtest::Guarded;
    qxtest::TestSurface got(Guarded(33, 30, before)), want(Guarded(33, 30, before));
    // The source takes the opposite placement flag to the other surfaces, and the loop runs both
    // settings.
    qxtest::TestSurface source(Guarded(20, 25, !before)), mask(Guarded(26, 14, before));
    got.FillRandom(4);
    want.FillRandom(4);
    source.FillRandom(5);
    mask.FillRandom(6);
    const std::vector<uint8_t> initial = got.Snapshot();
    ptc_RenderColorParticle(got.get(), set.get(), RGB(9, 200, 33), mask.get(), 1);
    ptc_RenderImageParticle(set.get(), got.get(), 3, -4, source.get(), -5, 6, mask.get(), 7, -8, 1);
    // The expected colour ellipses are completed before the image loop begins, matching the two
    // renderer calls. Particles overlap, so merging the loops would change the pixels.
    for (int i = 0; i < n; ++i) {
      const Particle& p = set->particles[i];
      const int64_t s = p.size;
      ColorEllipse(want.get(), wrap(static_cast<int64_t>(p.x) - s), wrap(static_cast<int64_t>(p.y) - s),
                   2 * p.size, 2 * p.size, RGB(9, 200, 33), mask.get(), wrap(p.homeX - s),
                   wrap(p.homeY - s), static_cast<int>(p.life));
    }
    for (int i = 0; i < n; ++i) {
      const Particle& p = set->particles[i];
      const int64_t s = p.size;
      ImageEllipse(want.get(), wrap(static_cast<int64_t>(p.x) - s + 3),
                   wrap(static_cast<int64_t>(p.y) - s - 4), 2 * p.size, 2 * p.size, source.get(),
                   wrap(p.homeX - s - 5), wrap(p.homeY - s + 6), mask.get(), wrap(p.homeX - s + 7),
                   wrap(p.homeY - s - 8), static_cast<int>(p.life));
    }
    EXPECT_EQ(got.Snapshot(), want.Snapshot());
    // Many of the particles lie outside the surface, so this makes sure that some drawing did land
    // on it.
    EXPECT_NE(got.Snapshot(), initial);
  }
}

}  // namespace
