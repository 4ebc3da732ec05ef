/*
 * Flattens a surface's colour table into a 256-entry lookup, ignoring any colours past the 256th.
 */
#include <string.h>

#include "blit/palette.h"

namespace qx {

void BuildPalette(const SurfaceView& view, Palette* palette) {
  // Clearing first also sets each entry's fourth byte, which the loop never writes.
  memset(palette, 0, sizeof *palette);
  const uint32_t count = view.colorCount < 256 ? view.colorCount : 256;
  for (uint32_t i = 0; i < count; ++i) {
    palette->bgr[i][0] = view.colors[i].rgbBlue;
    palette->bgr[i][1] = view.colors[i].rgbGreen;
    palette->bgr[i][2] = view.colors[i].rgbRed;
  }
}

}  // namespace qx
