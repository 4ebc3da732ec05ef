// The particle system: library-wide motion conditions, the emission and
// motion steps, home layouts, and resizing and freeing of a set.
#include <math.h>
#include <stdlib.h>
#include <time.h>

#include "frame/fpu_scope.h"
#include "particle/particle_internal.h"

namespace qx {

int (*ParticleRandom)() = rand;
void (*ParticleSeed)(unsigned seed) = srand;

namespace {

// Shared by every set; all zero until ptc_SetCondition.
double driftX = 0, driftY = 0, accelY = 0, accelX = 0;

// LayoutHome compares the masked bits as a whole, so a mix of layouts that equals none of the
// three cases counts as no layout.
constexpr uint32_t kLayoutMask = PTC_LAYOUT_CENTRE | PTC_LAYOUT_TOP | PTC_LAYOUT_BOTTOM;
constexpr uint32_t kScatterMask = PTC_SCATTER_DIR | PTC_SCATTER_X | PTC_SCATTER_Y;
// 3.14159 / 180: the degree factor the effects have always been tuned with.
constexpr double kDegree = 0.01745327777777778;

// Unsigned, so that the remainders taken from a draw cannot be negative whatever generator is
// installed.
uint32_t Draw() { return static_cast<uint32_t>(ParticleRandom()); }

}  // namespace

int32_t TruncToInt(double v) {
  // The bounds are those of the truncated result: -2147483648.5 still becomes INT32_MIN and
  // 2147483647.9 becomes INT32_MAX. Writing the test as a negation also catches a NaN, which fails
  // both comparisons.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

bool LayoutHome(uint32_t flags, int32_t index, int32_t r, int32_t left, int32_t top, int32_t right,
                int32_t bottom, int32_t* homeX, int32_t* homeY) {
  // Spans are taken in 64 bits, since the difference of two ints may not fit in an int.
  const int64_t w = int64_t{right} - left;
  const int64_t h = int64_t{bottom} - top;
  switch (flags & kLayoutMask) {
    case PTC_LAYOUT_CENTRE:
      *homeX = static_cast<int32_t>(left + w / 2);
      *homeY = static_cast<int32_t>(top + h / 2);
      return true;
    case PTC_LAYOUT_TOP:
    case PTC_LAYOUT_BOTTOM: {
      if (w == 0) return false;
      // Blocks are laid along one long strip that is cut into rows of width w. With r 8, w 64 and
      // index 5 the offset is 80, so q is 1, the row centre lies 24 from the edge and homeX is
      // left + 8 + 16.
      const int64_t offset = 2 * int64_t{r} * index;
      const int64_t q = offset / w;
      const int64_t rowCentre = int64_t{r} * (2 * q + 1);
      *homeX = static_cast<int32_t>(left + r + offset % w);
      *homeY = static_cast<int32_t>((flags & kLayoutMask) == PTC_LAYOUT_TOP ? top + rowCentre
                                                                            : bottom - rowCentre);
      return true;
    }
    default: return false;
  }
}

bool AllocParticles(int32_t count, Particle** particles) {
  *particles = nullptr;
  if (count < 0) return false;
  // An empty set is a success with a null array, which the functions that walk the particles take
  // as nothing to do.
  if (count == 0) return true;
  if (static_cast<uint64_t>(count) * sizeof(Particle) > PTRDIFF_MAX) return false;
  *particles = static_cast<Particle*>(calloc(static_cast<size_t>(count), sizeof(Particle)));
  return *particles != nullptr;
}

}  // namespace qx

extern "C" void QX_API ptc_SetCondition(double driftX, double driftY, double accelY, double accelX,
                                        int reseed) {
  const qx::FpuScope fpu;
  qx::driftX = driftX;
  qx::driftY = driftY;
  qx::accelY = accelY;
  qx::accelX = accelX;
  if (reseed != 0) qx::ParticleSeed(static_cast<unsigned>(time(nullptr)));
}

extern "C" void QX_API ptc_DeleteParticleMatters(ParticleMatters* set) {
  if (set == nullptr) return;
  free(set->particles);
  free(set);
}

// The old array is freed before the new one is allocated, and a failure frees the set as well.
// After a null result the caller must not use the old pointer again. New particles are
// zero-filled, so their homes are (0, 0) until ptc_AutoPos or an emission sets them.
extern "C" ParticleMatters* QX_API ptc_ReAllocMatters(ParticleMatters* set, int newCount) {
  if (set == nullptr) return nullptr;
  free(set->particles);
  set->particles = nullptr;
  set->count = newCount;
  if (!qx::AllocParticles(newCount, &set->particles)) {
    free(set);
    return nullptr;
  }
  return set;
}

// Moves the homes but not the current positions. The rectangle is not stored in set->area, from
// which ptc_Create lays out a home again when it emits without PTC_USER_POS.
extern "C" void QX_API ptc_AutoPos(ParticleMatters* set, int left, int top, int right, int bottom) {
  if (set == nullptr || set->particles == nullptr) return;
  for (int32_t i = 0; i < set->count; ++i) {
    Particle& p = set->particles[i];
    qx::LayoutHome(set->flags, i, set->sizeStart, left, top, right, bottom, &p.homeX, &p.homeY);
  }
}

extern "C" void QX_API ptc_UserPos(ParticleMatters* set, int x, int y) {
  if (set == nullptr) return;
  set->emitX = x;
  set->emitY = y;
}

extern "C" void QX_API ptc_Create(unsigned elapsedMs, ParticleMatters* set) {
  const qx::FpuScope fpu;
  if (set == nullptr) return;
  if (set->aliveCount >= set->maxAlive || elapsedMs == 0) return;
  if (set->flags & PTC_EMIT_ALL) set->emitLimit = set->maxAlive;
  if ((set->flags & PTC_EMIT_RAMP) && set->emitLimit < set->maxAlive) ++set->emitLimit;
  // The cap moves even for a set without particles (resized to 0).
  if (set->particles == nullptr) return;

  // Divisors of the random ranges, wide enough that the largest ranges do not
  // wrap to 0. A speed range of -1 leaves no room for a random part: the
  // divisor is then 1.
  const int64_t speedModulus = int64_t{set->speedRandom} + 1;
  const uint64_t decayModulus = uint64_t{set->decayRandom} + 1;
  const double fanStep = static_cast<int32_t>(2u * static_cast<uint32_t>(set->spread)) /
                         static_cast<double>(set->count);
  const uint32_t scatterMode = set->flags & qx::kScatterMask;

  for (int32_t i = 0; i < set->count; ++i) {
    Particle& p = set->particles[i];
    if (!(p.life <= 0 && (set->rebirthLimit == 0 || p.emitCount < set->rebirthLimit))) continue;
    if (qx::Draw() % 100u >= set->emitPercent) continue;
    if (set->aliveCount >= set->emitLimit) continue;
    ++set->aliveCount;
    if (set->rebirthLimit != 0) ++p.emitCount;

    const double a = (fanStep * i - set->spread + set->direction - 90) * qx::kDegree;
    const int64_t r2 = qx::Draw();
    const double divisor = (speedModulus != 0 ? r2 % speedModulus : 0) * 0.1 + 1.0;
    const uint64_t r3 = qx::Draw();
    p.decay = static_cast<int32_t>(static_cast<uint32_t>(r3 % decayModulus) +
                                   static_cast<uint32_t>(set->decayBase));
    p.life = set->life;
    if (set->flags & PTC_USER_POS) {
      p.homeX = set->emitX;
      p.homeY = set->emitY;
    } else {
      qx::LayoutHome(set->flags, i, set->sizeStart, set->area.left, set->area.top, set->area.right,
                     set->area.bottom, &p.homeX, &p.homeY);
    }
    p.x = p.homeX;
    p.y = p.homeY;
    const double launch = set->speed / divisor;
    p.vx = cos(a) * launch;
    p.vy = sin(a) * launch;
    if (set->scatter != 0) {
      const int64_t scatter = set->scatter;
      const bool odd = (qx::Draw() & 1u) != 0;
      const int64_t r5 = qx::Draw();
      const double offset = static_cast<double>(odd ? r5 % scatter + 1 : -1 - r5 % scatter);
      switch (scatterMode) {
        case PTC_SCATTER_DIR:
          p.x += offset * cos(a);
          p.y += offset * sin(a);
          break;
        case PTC_SCATTER_X: p.x += offset; break;
        case PTC_SCATTER_Y: p.y += offset; break;
        default: break;
      }
    }
    p.size = set->sizeStart;
  }
}

extern "C" int QX_API ptc_Move(unsigned elapsedMs, ParticleMatters* set) {
  const qx::FpuScope fpu;
  if (set == nullptr || set->particles == nullptr) return 0;
  const double dt = elapsedMs * 0.001;
  const double q =
      set->life / static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(set->sizeStart) -
                                                           static_cast<uint32_t>(set->sizeEnd)));
  // 2 x jitter + 1 is odd, so it never wraps to 0.
  const uint32_t kickX = 2u * set->jitterX + 1u;
  const uint32_t kickY = 2u * set->jitterY + 1u;
  const double ax = qx::accelX * set->accelScale;
  const double ay = qx::accelY * set->accelScale;
  int moved = 0;
  for (int32_t i = 0; i < set->count; ++i) {
    Particle& p = set->particles[i];
    if (!(p.life > 0)) continue;
    moved = 1;
    // The kicks run from -jitter to +jitter.
    const int32_t kx = static_cast<int32_t>(qx::Draw() % kickX - set->jitterX);
    const int32_t ky = static_cast<int32_t>(qx::Draw() % kickY - set->jitterY);
    p.life = p.life - dt * p.decay;
    if (p.life <= 0) --set->aliveCount;
    p.vx = ax * dt + kx + p.vx;
    p.vy = ay * dt + ky + p.vy;
    p.x = (qx::driftX + p.vx) * dt + p.x;
    p.y = (qx::driftY + p.vy) * dt + p.y;
    p.size = qx::TruncToInt(p.life / q + set->sizeEnd);
  }
  return moved;
}
