// The library's mixer line table, as the last open left it (for tests).
#pragma once
#include "qx_utility.h"

namespace qx {

int MixerLineCount();
const MIXERLINEA* MixerLineAt(int index);

}  // namespace qx
