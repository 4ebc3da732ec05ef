#include "blit/clip.h"

#include <limits.h>

namespace qx {

namespace {

int32_t Saturate(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

constexpr int kMaxEntries = 8;

}  // namespace

// Worked in 64 bits so that origins and sizes anywhere in the int range cannot
// overflow; the results go back saturated. Whenever the blit goes on with a
// positive width and height, every value fits exactly.
int ClipRects(int* width, int* height, ClipEntry* entries, int count) {
  if (count <= 0) return 1;
  if (count > kMaxEntries) return 0;  // no blitter has more than four
  int64_t w = *width, h = *height;
  int64_t x[kMaxEntries], y[kMaxEntries];
  for (int i = 0; i < count; ++i) {
    x[i] = entries[i].x;
    y[i] = entries[i].y;
  }
  for (int i = 0; i < count; ++i) {
    const int64_t surfaceW = entries[i].width, surfaceH = entries[i].height;
    if (x[i] > surfaceW) return 0;
    if (x[i] < 0) {
      const int64_t shift = x[i];
      w += shift;
      for (int j = 0; j < count; ++j)
        if (j != i) x[j] -= shift;
      x[i] = 0;
    }
    if (w + x[i] > surfaceW) w = surfaceW - x[i];
    if (y[i] > surfaceH) return 0;
    if (y[i] < 0) {
      const int64_t shift = y[i];
      h += shift;
      for (int j = 0; j < count; ++j)
        if (j != i) y[j] -= shift;
      y[i] = 0;
    }
    if (h + y[i] > surfaceH) h = surfaceH - y[i];
  }
  for (int i = 0; i < count; ++i) {
    entries[i].x = Saturate(x[i]);
    entries[i].y = Saturate(y[i]);
  }
  *width = Saturate(w);
  *height = Saturate(h);
  return 1;
}

bool ViewSurface(const DibSurface* surface, SurfaceView* view) {
  if (surface == nullptr || surface->info == nullptr || surface->pixels == nullptr) return false;
  const BITMAPINFOHEADER& header = surface->info->bmiHeader;
  if (header.biWidth <= 0 || header.biHeight <= 0) return false;
  const int64_t bits = int64_t{header.biWidth} * header.biPlanes * header.biBitCount;
  const int64_t stride = ((bits + 31) >> 3) & ~int64_t{3};
  if (stride <= 0 || stride * header.biHeight > INT32_MAX) return false;
  view->pixels = surface->pixels;
  view->width = header.biWidth;
  view->height = header.biHeight;
  view->stride = static_cast<int32_t>(stride);
  view->bitCount = header.biBitCount;
  view->colors = surface->info->bmiColors;
  view->colorCount = NumOfPalletColors(&header);
  return true;
}

}  // namespace qx
