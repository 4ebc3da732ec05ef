#include "blit/clip.h"

#include <limits.h>

namespace qx {

int ClipRects(int* width, int* height, ClipEntry* entries, int count) {
  int w = *width;
  int h = *height;
  for (int i = 0; i < count; ++i) {
    ClipEntry& e = entries[i];
    if (e.x > e.width) return 0;
    if (e.x < 0) {
      const int shift = e.x;
      w += shift;
      for (int j = 0; j < count; ++j)
        if (j != i) entries[j].x -= shift;
      e.x = 0;
    }
    if (w + e.x > e.width) w = e.width - e.x;
    if (e.y > e.height) return 0;
    if (e.y < 0) {
      const int shift = e.y;
      h += shift;
      for (int j = 0; j < count; ++j)
        if (j != i) entries[j].y -= shift;
      e.y = 0;
    }
    if (h + e.y > e.height) h = e.height - e.y;
  }
  *width = w;
  *height = h;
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
