// Internals of the particle family shared by its files and its tests.
#pragma once
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

// The random source of emission and motion: the C runtime's rand and srand.
// Tests point these at a model generator.
extern int (*ParticleRandom)();
extern void (*ParticleSeed)(unsigned seed);

// Truncation toward zero of a double to a 32-bit int as the x87 and SSE
// conversions do it: a NaN or a value out of range gives INT32_MIN.
int32_t TruncToInt(double v);

// The home of particle `index` under the layout that `flags` selects, over
// the rectangle (left, top, right, bottom) with block half-size r. Returns
// false when no layout is selected, or when a grid layout has no width to
// wrap at; the home is then left as it is.
bool LayoutHome(uint32_t flags, int32_t index, int32_t r, int32_t left, int32_t top, int32_t right,
                int32_t bottom, int32_t* homeX, int32_t* homeY);

// Sizes a zero-filled particle array; count 0 gives no array. Returns false
// for a negative count or when the memory cannot be had.
bool AllocParticles(int32_t count, Particle** particles);

}  // namespace qx
