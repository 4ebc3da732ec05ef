// Releases any record a maker filled or zeroed, and zeroes it.
#include <stdlib.h>
#include <string.h>

#include "qx_utility.h"
#ifdef _WIN32
#include "platform/gdi.h"
#endif

extern "C" int QX_API DeleteBitmapData(DibSurface* surface) {
  if (surface == nullptr) return 0;
#ifdef _WIN32
  // The context goes before the bitmap selected into it.
  if (surface->dc != nullptr) qx::gdi.DeleteDC(surface->dc);
  if (surface->bitmap != nullptr)
    qx::gdi.DeleteObject(surface->bitmap);
  else
#endif
    free(surface->pixels);
  free(surface->info);
  memset(surface, 0, sizeof *surface);
  return 0;
}
