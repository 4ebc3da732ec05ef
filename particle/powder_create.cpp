// Creation of point sets (one emitter point) and block sets (a rectangle cut
// into square blocks, one particle per block, homed at the block centres).
#include <stdlib.h>

#include "frame/fpu_scope.h"
#include "particle/particle_internal.h"

namespace {

// Fields common to both kinds of set.
void FillMotion(ParticleMatters* set, uint32_t flags, uint32_t rebirthLimit, int sizeEnd, int life,
                int decayBase, int speed, double direction, int spread, double accelScale,
                int scatter, uint32_t emitPercent, uint32_t decayRandom, int speedRandom,
                uint32_t jitterX, uint32_t jitterY) {
  // The caller still has to set count, maxAlive, sizeStart and the particle array, and for block
  // sets the area.
  set->flags = flags;
  set->rebirthLimit = rebirthLimit;
  set->aliveCount = 0;
  set->emitLimit = 0;
  set->sizeEnd = sizeEnd;
  set->life = life;
  set->decayBase = decayBase;
  set->speed = speed;
  set->direction = direction;
  set->spread = spread;
  set->accelScale = accelScale;
  set->scatter = scatter;
  set->emitPercent = emitPercent;
  set->decayRandom = decayRandom;
  set->speedRandom = speedRandom;
  set->jitterX = jitterX;
  set->jitterY = jitterY;
}

// Blocks of 2r x 2r in the rectangle: its area over a block's area, rounded
// half up. False when there is no whole count: a half-size of 0, or a count
// that is negative or does not fit.
bool BlockCount(int left, int top, int right, int bottom, int r, int32_t* count) {
  // r is widened before the multiplication, since 4 * r * r no longer fits 32 bits from r = 23171
  // on. Squaring drops the sign, so -8 counts like 8.
  const int64_t block = 4 * int64_t{r} * r;
  if (block == 0) return false;
  // Each side is subtracted in 64 bits because right - left can overflow an int, and the product
  // is taken in double because two full-range sides can exceed int64_t. If both sides are
  // reversed, the signs cancel and the area is positive.
  const double area =
      static_cast<double>(int64_t{bottom} - top) * static_cast<double>(int64_t{right} - left);
  // With r = 5, a 25 x 10 rectangle gives 250 / 100 + 0.5 = 3.0, so 3 blocks; 24 x 10 gives 2.9,
  // which the cast cuts to 2.
  const double blocks = area / static_cast<double>(block) + 0.5;
  // The range is tested before the cast, because converting a double that int32_t cannot hold is
  // undefined. Values between -1 and 0 pass and truncate to 0, so an empty rectangle succeeds with
  // a count of 0.
  if (!(blocks > -1.0 && blocks < 2147483648.0)) return false;
  *count = static_cast<int32_t>(blocks);
  return *count >= 0;
}

}  // namespace

extern "C" ParticleMatters* QX_API ptc_CreatePowder(unsigned flags, unsigned rebirthLimit, int x,
                                                    int y, int count, int sizeStart, int sizeEnd,
                                                    int life, int decayBase, int speed,
                                                    double direction, int spread, double accelScale,
                                                    int scatter, unsigned emitPercent,
                                                    unsigned decayRandom, int speedRandom,
                                                    unsigned jitterX, unsigned jitterY) {
  const qx::FpuScope fpu;
  // calloc leaves the fields that nothing below sets, such as area, at zero.
  ParticleMatters* set = static_cast<ParticleMatters*>(calloc(1, sizeof(ParticleMatters)));
  if (set == nullptr) return nullptr;
  FillMotion(set, flags | PTC_USER_POS, rebirthLimit, sizeEnd, life, decayBase, speed, direction,
             spread, accelScale, scatter, emitPercent, decayRandom, speedRandom, jitterX, jitterY);
  set->count = count;
  // All particles of a point set may be alive at once; a block set takes its own limit from the
  // caller.
  set->maxAlive = count;
  set->sizeStart = sizeStart;
  if (!qx::AllocParticles(count, &set->particles)) {
    free(set);
    return nullptr;
  }
  ptc_UserPos(set, x, y);
  return set;
}

extern "C" ParticleMatters* QX_API ptc_CreateBltPowder(
    unsigned flags, unsigned rebirthLimit, int left, int top, int right, int bottom, int maxAlive,
    int blockHalfSize, int sizeEnd, int life, int decayBase, int speed, double direction,
    int spread, double accelScale, int scatter, unsigned emitPercent, unsigned decayRandom,
    int speedRandom, unsigned jitterX, unsigned jitterY) {
  const qx::FpuScope fpu;
  int32_t count = 0;
  // Counting comes before any allocation, so a refused rectangle has nothing to free.
  if (!BlockCount(left, top, right, bottom, blockHalfSize, &count)) return nullptr;
  ParticleMatters* set = static_cast<ParticleMatters*>(calloc(1, sizeof(ParticleMatters)));
  if (set == nullptr) return nullptr;
  FillMotion(set, flags | PTC_BLOCKS, rebirthLimit, sizeEnd, life, decayBase, speed, direction,
             spread, accelScale, scatter, emitPercent, decayRandom, speedRandom, jitterX, jitterY);
  set->area.left = left;
  set->area.top = top;
  set->area.right = right;
  set->area.bottom = bottom;
  // The same half-size that divided the rectangle becomes the starting size, so sizes here are
  // half-widths: 8 stands for a 16 x 16 block.
  set->sizeStart = blockHalfSize;
  set->maxAlive = maxAlive;
  set->count = count;
  if (!qx::AllocParticles(count, &set->particles)) {
    free(set);
    return nullptr;
  }
  // Placement needs the area, the count and the particle array, so it runs after the last step
  // that can fail.
  ptc_AutoPos(set, left, top, right, bottom);
  return set;
}
