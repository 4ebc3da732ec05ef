// Any sizes and origins: when ClipRects lets a blit go on with a non-empty
// rectangle, that rectangle lies inside every surface, and every surface still
// contributes the pixel it contributed at each position before clipping.
#include <stdlib.h>
#include <string.h>

#include "blit/clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 + 16) return 0;
  int32_t w, h;
  memcpy(&w, data, 4);
  memcpy(&h, data + 4, 4);  // sizes and origins anywhere in the int range
  const int count = static_cast<int>((size - 8) / 16) > 4 ? 4 : static_cast<int>((size - 8) / 16);
  qx::ClipEntry e[4], before[4];
  for (int i = 0; i < count; ++i) {
    memcpy(&e[i], data + 8 + 16 * i, 16);
    e[i].width = (e[i].width & 0x3FFFFFFF) + 1;  // surfaces have positive sizes
    e[i].height = (e[i].height & 0x3FFFFFFF) + 1;
    before[i] = e[i];
  }
  int cw = w, ch = h;
  if (qx::ClipRects(&cw, &ch, e, count) == 0 || cw <= 0 || ch <= 0) return 0;
  if (cw > w || ch > h) abort();
  const int64_t dx = int64_t{e[0].x} - before[0].x, dy = int64_t{e[0].y} - before[0].y;
  for (int i = 0; i < count; ++i) {
    if (e[i].x < 0 || e[i].y < 0 || int64_t{e[i].x} + cw > e[i].width ||
        int64_t{e[i].y} + ch > e[i].height)
      abort();
    if (int64_t{e[i].x} - before[i].x != dx || int64_t{e[i].y} - before[i].y != dy)
      abort();  // all moved alike
  }
  return 0;
}
