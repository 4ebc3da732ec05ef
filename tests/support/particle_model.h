// An independent model of the particle steps for the tests: the C runtime's
// generator as msvcrt computes it, one small function per formula, and the
// emission and motion steps written from them. Shared by the core tests
// (which feed the library the model generator) and the host tests (which
// seed msvcrt's own generator and call the DLL).
#pragma once
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <vector>

#include "qx_utility.h"

namespace qxtest {

// state = state * 214013 + 2531011, result bits 16..30.
struct Msvcrt {
  uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

inline bool PercentPasses(int r1, unsigned percent) { return static_cast<unsigned>(r1) % 100u < percent; }

inline double LaunchAngle(int spread, int count, int index, double direction) {
  const double degrees = (2.0 * spread) / count * index - spread + direction - 90.0;
  return degrees * (3.14159 / 180.0);
}

inline double SpeedDivisor(int r2, int speedRandom) {
  const int range = speedRandom + 1;  // -1 leaves no random part
  return (range == 0 ? 0 : r2 % range) * 0.1 + 1.0;
}

inline int Decay(int r3, unsigned decayRandom, int decayBase) {
  // decayRandom 0xFFFFFFFF covers every draw.
  const unsigned extra = decayRandom == 0xFFFFFFFFu ? static_cast<unsigned>(r3)
                                                    : static_cast<unsigned>(r3) % (decayRandom + 1u);
  return static_cast<int>(extra) + decayBase;
}

inline int ScatterOffset(int r4, int r5, int scatter) {
  return (r4 & 1) ? r5 % scatter + 1 : -1 - r5 % scatter;
}

inline int Kick(int r, unsigned jitter) {
  return static_cast<int>(static_cast<unsigned>(r) % (2u * jitter + 1u)) - static_cast<int>(jitter);
}

inline int SizeAt(double life, int setLife, int sizeStart, int sizeEnd) {
  const double perPixel = setLife / static_cast<double>(sizeStart - sizeEnd);
  return static_cast<int>(life / perPixel + sizeEnd);
}

// Homes of the grid layouts: blocks 2r wide side by side, wrapped at w.
inline void GridHome(const RECT& a, int r, int i, bool fromTop, int* hx, int* hy) {
  const int w = a.right - a.left;
  const int row = 2 * r * i / w;
  *hx = a.left + r + 2 * r * i % w;
  *hy = fromTop ? a.top + r * (2 * row + 1) : a.bottom - r * (2 * row + 1);
}

struct Conditions {
  double driftX, driftY, accelY, accelX;
};

// A set held by value: the record's settings and its particles.
struct Model {
  ParticleMatters set;
  std::vector<Particle> p;

  static Model Of(const ParticleMatters& s) {
    Model m;
    m.set = s;
    m.p.assign(s.particles, s.particles + s.count);
    return m;
  }

  void Emit(unsigned elapsed, Msvcrt& rng) {
    if (set.aliveCount >= set.maxAlive || elapsed == 0) return;
    if (set.flags & PTC_EMIT_ALL) set.emitLimit = set.maxAlive;
    if ((set.flags & PTC_EMIT_RAMP) && set.emitLimit < set.maxAlive) set.emitLimit += 1;
    for (int i = 0; i < set.count; ++i) {
      Particle& q = p[i];
      const bool mayRise = set.rebirthLimit == 0 || q.emitCount < set.rebirthLimit;
      if (q.life > 0 || !mayRise) continue;
      if (!PercentPasses(rng.Next(), set.emitPercent)) continue;
      if (set.aliveCount >= set.emitLimit) continue;
      set.aliveCount += 1;
      if (set.rebirthLimit != 0) q.emitCount += 1;
      const double a = LaunchAngle(set.spread, set.count, i, set.direction);
      const double divisor = SpeedDivisor(rng.Next(), set.speedRandom);
      q.decay = Decay(rng.Next(), set.decayRandom, set.decayBase);
      q.life = set.life;
      const unsigned layout = set.flags & (PTC_LAYOUT_CENTRE | PTC_LAYOUT_TOP | PTC_LAYOUT_BOTTOM);
      if (set.flags & PTC_USER_POS) {
        q.homeX = set.emitX;
        q.homeY = set.emitY;
      } else if (layout == PTC_LAYOUT_TOP || layout == PTC_LAYOUT_BOTTOM) {
        GridHome(set.area, set.sizeStart, i, layout == PTC_LAYOUT_TOP, &q.homeX, &q.homeY);
      } else if (layout == PTC_LAYOUT_CENTRE) {
        q.homeX = set.area.left + (set.area.right - set.area.left) / 2;
        q.homeY = set.area.top + (set.area.bottom - set.area.top) / 2;
      }
      q.x = q.homeX;
      q.y = q.homeY;
      q.vx = cos(a) * (set.speed / divisor);
      q.vy = sin(a) * (set.speed / divisor);
      if (set.scatter != 0) {
        const int r4 = rng.Next();
        const int off = ScatterOffset(r4, rng.Next(), set.scatter);
        const unsigned mode = set.flags & (PTC_SCATTER_DIR | PTC_SCATTER_X | PTC_SCATTER_Y);
        if (mode == PTC_SCATTER_DIR) {
          q.x += off * cos(a);
          q.y += off * sin(a);
        } else if (mode == PTC_SCATTER_X) {
          q.x += off;
        } else if (mode == PTC_SCATTER_Y) {
          q.y += off;
        }
      }
      q.size = set.sizeStart;
    }
  }

  int Move(unsigned elapsed, Msvcrt& rng, const Conditions& c) {
    const double dt = elapsed / 1000.0;
    int any = 0;
    for (int i = 0; i < set.count; ++i) {
      Particle& q = p[i];
      if (!(q.life > 0)) continue;
      any = 1;
      const int kx = Kick(rng.Next(), set.jitterX);
      const int ky = Kick(rng.Next(), set.jitterY);
      q.life -= dt * q.decay;
      if (q.life <= 0) set.aliveCount -= 1;
      q.vx += c.accelX * set.accelScale * dt + kx;
      q.vy += c.accelY * set.accelScale * dt + ky;
      q.x += (c.driftX + q.vx) * dt;
      q.y += (c.driftY + q.vy) * dt;
      q.size = SizeAt(q.life, set.life, set.sizeStart, set.sizeEnd);
    }
    return any;
  }
};

// Doubles agree to within rounding: the library may keep wider intermediates
// (x87) than the model.
inline void ExpectClose(double got, double want, const char* what, int i) {
  const double tolerance = 1e-9 * (fabs(want) > 1 ? fabs(want) : 1);
  EXPECT_NEAR(got, want, tolerance) << what << " of particle " << i;
}

inline void ExpectSame(const ParticleMatters& got, const Model& want) {
  EXPECT_EQ(got.aliveCount, want.set.aliveCount);
  EXPECT_EQ(got.emitLimit, want.set.emitLimit);
  ASSERT_EQ(got.count, want.set.count);
  for (int i = 0; i < got.count; ++i) {
    const Particle& g = got.particles[i];
    const Particle& w = want.p[i];
    EXPECT_EQ(g.size, w.size) << "size of particle " << i;
    EXPECT_EQ(g.decay, w.decay) << "decay of particle " << i;
    EXPECT_EQ(g.homeX, w.homeX) << "homeX of particle " << i;
    EXPECT_EQ(g.homeY, w.homeY) << "homeY of particle " << i;
    EXPECT_EQ(g.emitCount, w.emitCount) << "emitCount of particle " << i;
    ExpectClose(g.x, w.x, "x", i);
    ExpectClose(g.y, w.y, "y", i);
    ExpectClose(g.vx, w.vx, "vx", i);
    ExpectClose(g.vy, w.vy, "vy", i);
    ExpectClose(g.life, w.life, "life", i);
  }
}

// Sets for the draw-order checks: point and block sets, every layout and
// scatter mode, negative and wide random ranges.
struct SequenceCase {
  const char* name;
  bool blocks;
  unsigned flags, rebirthLimit;
  int count;  // point sets: particles; block sets: maxAlive over area (0, 0, 48, 32)
  int sizeStart, sizeEnd, life, decayBase, speed;
  double direction;
  int spread;
  double accelScale;
  int scatter;
  unsigned emitPercent, decayRandom;
  int speedRandom;
  unsigned jitterX, jitterY;
};

const SequenceCase kSequenceCases[] = {
    {"point, scatter along direction", false, PTC_EMIT_ALL | PTC_SCATTER_DIR, 0, 6, 6, 1, 256, 40,
     120, 30.0, 45, 1.5, 7, 70, 90, 5, 3, 2},
    {"point, scatter x, negative ranges", false, PTC_EMIT_RAMP | PTC_SCATTER_X, 2, 5, 4, 0, 200, 10,
     80, 200.0, 90, -0.5, -3, 90, 0x80000001u, -4, 0, 7},
    {"point, scatter y, full decay range", false, PTC_EMIT_ALL | PTC_SCATTER_Y, 0, 4, 3, 3, 256, 0,
     60, 0.0, 10, 1.0, 2, 100, 0xFFFFFFFFu, -1, 1, 1},
    // 2 x 25 / 7: fan steps that are not whole degrees (a floating-point division).
    {"point, fan steps of a fraction of a degree", false, PTC_EMIT_ALL | PTC_SCATTER_DIR, 0, 7, 5, 1,
     256, 60, 90, 120.0, 25, 1.0, 3, 80, 40, 6, 2, 3},
    {"blocks from the top, scatter y", true, PTC_LAYOUT_TOP | PTC_EMIT_RAMP | PTC_SCATTER_Y, 1, 4,
     8, 0, 256, 30, 150, 90.0, 30, 2.0, 4, 60, 50, 3, 4, 4},
    {"blocks from the bottom", true, PTC_LAYOUT_BOTTOM | PTC_EMIT_ALL, 0, 5, 8, 2, 256, 100, 90,
     180.0, 60, 1.0, 0, 80, 20, 8, 2, 0},
    {"blocks at the centre, mixed scatter bits", true,
     PTC_LAYOUT_CENTRE | PTC_EMIT_ALL | PTC_SCATTER_X | PTC_SCATTER_Y, 3, 6, 8, 8, 300, 250, 50,
     -45.0, 0, 0.0, 5, 75, 9, 2, 1, 1},
};

// Emission and motion steps in the order the hosts make them.
struct Step {
  bool emit;
  unsigned elapsed;
};
const Step kSteps[] = {{true, 16}, {false, 16}, {true, 16}, {false, 33}, {true, 0},
                       {false, 0}, {true, 20}, {false, 700}, {true, 7}, {false, 900}, {true, 40}};

const Conditions kConditions = {3.5, -2.0, 98.0, -12.5};

}  // namespace qxtest
