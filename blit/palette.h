// The colour table of an 8-bit source, read once per call.
#pragma once
#include "blit/clip.h"
#include "qx_utility.h"

namespace qx {

// The blue, green, red bytes of the 256 indices of an 8-bit surface, and a
// zero byte, so that an entry is also one 4-byte store. Indices at or past the
// end of the surface's colour table come out black, so no lookup ever reads
// beyond the info block.
struct Palette {
  BYTE bgr[256][4];
};
void BuildPalette(const SurfaceView& view, Palette* palette);

}  // namespace qx
