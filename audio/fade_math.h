// The arithmetic of the mixer value fade (portable core): the target a level
// asks for, the progress of the clock and the value written at each step.
// Products and sums are carried out in extended precision.
#pragma once
#include <stdint.h>

namespace qx {

// Target of an unsigned control: (maximum - minimum) x level / 1000, from 0.
int32_t UnsignedFadeTarget(uint32_t minimum, uint32_t maximum, int32_t level);
// Target of a signed control: level / 500 of lMaximum (level >= 0) or of
// lMinimum (level < 0).
int32_t SignedFadeTarget(int32_t minimum, int32_t maximum, int32_t level);
// elapsed / duration in single precision, held at 1; a duration of 0 is 1.
float FadeProgress(uint32_t elapsedMs, uint32_t durationMs);
// The value written at progress t between start and target.
int32_t FadeValue(int32_t start, int32_t target, float t, bool signedControl);

}  // namespace qx
