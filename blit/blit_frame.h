// The opening every clipping blitter shares: view each surface, clip the
// common rectangle (destination first, then the sources in order), apply the
// mask-bounds rule, and enter every surface at the bottom row of its part of
// the rectangle. An export then reads as "frame, then loop".
#pragma once
#include "blit/clip.h"

namespace qx {

// A surface and the origin of the rectangle on it.
struct Placed {
  DibSurface* surface;
  int x, y;
};

// Which entry of a blit is its mask, read under the mask-bounds rule.
struct MaskEntry {
  int index;  // -1: the blit has no mask
};
constexpr MaskEntry kNoMask{-1};

// The bytes a mask is stepped a pixel: 1 for an 8-bit mask, 3 for any other.
inline int MaskStep(const SurfaceView& mask) { return mask.bitCount == 8 ? 1 : 3; }

template <int N>
struct BlitFrame {
  int width, height;  // the clipped rectangle, both above 0
  SurfaceView view[N];
  BYTE* row[N];  // the first byte of each surface's bottom row of the rectangle
  int Stride(int k) const { return view[k].stride; }
};

// False, and nothing is to be drawn, when a surface gives no view, the
// destination (entry 0) is not 24-bit, the rectangle clips away, or the mask
// (if any) would be read past its pixel rows.
template <int N>
bool OpenBlit(BlitFrame<N>* f, int width, int height, const Placed (&placed)[N],
              MaskEntry maskEntry = kNoMask) {
  const int mask = maskEntry.index;
  ClipEntry entries[N];
  for (int k = 0; k < N; ++k) {
    if (!ViewSurface(placed[k].surface, &f->view[k])) return false;
    entries[k] = ClipEntryOf(f->view[k], placed[k].x, placed[k].y);
  }
  if (f->view[0].bitCount != 24) return false;
  if (!ClipRects(&width, &height, entries, N)) return false;
  if (width <= 0 || height <= 0) return false;
  if (mask >= 0 && !MaskReadsInside(f->view[mask], entries[mask].x, entries[mask].y, width, height,
                                    MaskStep(f->view[mask])))
    return false;
  for (int k = 0; k < N; ++k) f->row[k] = RowStart(f->view[k], entries[k].x, entries[k].y, height);
  f->width = width;
  f->height = height;
  return true;
}

}  // namespace qx
