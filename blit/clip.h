// The blit frame shared by every clipping blitter: ClipRects, the bottom-up
// row addressing and a validated view of a surface.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

// One surface taking part in a clip. x and y may be moved by ClipRects.
struct ClipEntry {
  int32_t width;
  int32_t height;
  int32_t x;
  int32_t y;
};

// Clips the common width x height rectangle against every entry, first the
// destination, then the sources in argument order; moves the other entries'
// origins whenever one origin is negative so all surfaces stay aligned.
// Returns 0 to give up the blit. A result of 1 may still leave the width or
// the height zero or negative: callers test both before touching a pixel.
int ClipRects(int* width, int* height, ClipEntry* entries, int count);

// What a blitter needs of a record, taken once per call. A record that cannot
// be addressed safely (empty, no pixel rows, top-down or of a size that does
// not fit) gives no view, and the blitter draws nothing.
struct SurfaceView {
  BYTE* pixels;
  int32_t width;
  int32_t height;
  int32_t stride;
  int32_t bitCount;
  const RGBQUAD* colors;  // colour table of the info block
  uint32_t colorCount;    // entries the info block holds
};

bool ViewSurface(const DibSurface* surface, SurfaceView* view);

inline ClipEntry ClipEntryOf(const SurfaceView& view, int x, int y) {
  return ClipEntry{view.width, view.height, x, y};
}

// The first pixel of the rectangle's bottom image row (image row y + h - 1).
// Row loops go h rows from here, adding the stride, so they move up the image.
inline BYTE* RowStart(const SurfaceView& view, int x, int y, int h) {
  return view.pixels + static_cast<ptrdiff_t>(view.height - y - h) * view.stride +
         ((view.bitCount * x + 7) >> 3);
}

// A mask other than 8-bit is stepped three bytes a pixel, whatever its own
// pixel size. On a mask of fewer than 24 bits that step runs ahead of the
// rows; the blit goes on only while the last byte it reads (the first byte of
// the top row's last step) still lies inside the pixel rows.
inline bool MaskReadsInside(const SurfaceView& mask, int x, int y, int width, int height,
                            int step) {
  const int64_t topRow = int64_t{mask.height} - y - 1;
  const int64_t last =
      topRow * mask.stride + ((int64_t{mask.bitCount} * x + 7) >> 3) + int64_t{step} * (width - 1);
  return height > 0 && width > 0 && last < int64_t{mask.stride} * mask.height;
}

}  // namespace qx
