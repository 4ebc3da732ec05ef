// Particle rendering: each live particle as an ellipse inscribed in a square
// of twice its radius, filled with a colour or with the source image around
// the particle's home.
#include "frame/fpu_scope.h"
#include "particle/particle_internal.h"

namespace {

// Sums in 32-bit two's complement, as the coordinates have always wrapped.
inline int32_t Add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

extern "C" void QX_API ptc_RenderColorParticle(DibSurface* dest, ParticleMatters* set,
                                               COLORREF colour, DibSurface* mask, int fade) {
  const qx::FpuScope fpu;
  if (set == nullptr || set->particles == nullptr || dest == nullptr) return;
  for (int32_t i = 0; i < set->count; ++i) {
    const Particle& p = set->particles[i];
    if (!(p.life > 0)) continue;
    const int32_t s = p.size;
    // Without fade the strength is 0: the colour leaves the destination as
    // it is.
    const int strength = fade != 0 ? qx::TruncToInt(p.life) : 0;
    ColorEllipse(dest, Sub(qx::TruncToInt(p.x), s), Sub(qx::TruncToInt(p.y), s), Add(s, s),
                 Add(s, s), colour, mask, Sub(p.homeX, s), Sub(p.homeY, s), strength);
  }
}

extern "C" void QX_API ptc_RenderImageParticle(ParticleMatters* set, DibSurface* dest, int destDx,
                                               int destDy, DibSurface* source, int sourceDx,
                                               int sourceDy, DibSurface* mask, int maskDx,
                                               int maskDy, int fade) {
  const qx::FpuScope fpu;
  if (set == nullptr || set->particles == nullptr || dest == nullptr || source == nullptr) return;
  for (int32_t i = 0; i < set->count; ++i) {
    const Particle& p = set->particles[i];
    if (!(p.life > 0)) continue;
    const int32_t s = p.size;
    const int strength = fade != 0 ? qx::TruncToInt(p.life) : 256;
    const int32_t hx = Sub(p.homeX, s), hy = Sub(p.homeY, s);
    ImageEllipse(dest, Add(Sub(qx::TruncToInt(p.x), s), destDx),
                 Add(Sub(qx::TruncToInt(p.y), s), destDy), Add(s, s), Add(s, s), source,
                 Add(hx, sourceDx), Add(hy, sourceDy), mask, Add(hx, maskDx), Add(hy, maskDy),
                 strength);
  }
}
