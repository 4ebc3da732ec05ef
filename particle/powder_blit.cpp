// Blocks at home and whole powder frames: the blocks that have not flown off
// are copied from the block source with FastBlt, the flown ones drawn as
// particles.
#include "particle/particle_internal.h"

extern "C" void QX_API ptc_BlockBlt(ParticleMatters* set, DibSurface* dest,
                                    DibSurface* blockSource) {
  if (set == nullptr || set->particles == nullptr) return;
  const int32_t r = set->sizeStart;
  const int32_t side = static_cast<int32_t>(2u * static_cast<uint32_t>(r));
  for (int32_t i = 0; i < set->count; ++i) {
    const Particle& p = set->particles[i];
    // A block stays in place until its particle has used up its emissions; with a limit of 1 the
    // first launch removes it. With a limit of 0, which ptc_Create takes as unlimited, no block is
    // drawn.
    if (!(p.emitCount < set->rebirthLimit)) continue;
    const int32_t x =
        static_cast<int32_t>(static_cast<uint32_t>(p.homeX) - static_cast<uint32_t>(r));
    const int32_t y =
        static_cast<int32_t>(static_cast<uint32_t>(p.homeY) - static_cast<uint32_t>(r));
    // Source and destination coordinates are the same, so blockSource must be aligned with dest.
    FastBlt(dest, x, y, side, side, blockSource, x, y);
  }
}

extern "C" void QX_API ptc_ColorEraseParticle(unsigned elapsedMs, ParticleMatters* set,
                                              DibSurface* dest, COLORREF colour, DibSurface* mask,
                                              DibSurface* blockSource) {
  // Moving first lets new particles appear at their starting point and lets places freed by deaths
  // be refilled in the same frame. Blocks follow emission, so a block just launched is already
  // gone, and particles are drawn over the blocks.
  ptc_Move(elapsedMs, set);
  ptc_Create(elapsedMs, set);
  if (blockSource != nullptr) ptc_BlockBlt(set, dest, blockSource);
  ptc_RenderColorParticle(dest, set, colour, mask, 1);
}

extern "C" void QX_API ptc_ImageEraseParticle(unsigned elapsedMs, ParticleMatters* set,
                                              DibSurface* dest, DibSurface* source,
                                              DibSurface* mask, DibSurface* blockSource) {
  ptc_Move(elapsedMs, set);
  ptc_Create(elapsedMs, set);
  if (blockSource != nullptr) ptc_BlockBlt(set, dest, blockSource);
  if (dest != nullptr && source != nullptr)
    ptc_RenderImageParticle(set, dest, 0, 0, source, 0, 0, mask, 0, 0, 1);
}
