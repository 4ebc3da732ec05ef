// OutlineBlt: one character from the system's glyph bitmaps, painted in the
// device context's text colour into a 24-bit surface.
#include <stdlib.h>

#include "draw/glyph_paint.h"
#include "platform/gdi.h"

extern "C" int QX_API OutlineBlt(DibSurface* dst, int x, int y, UINT code, UINT format,
                                 const TEXTMETRICA* metrics) {
  const int kError = static_cast<int>(GDI_ERROR);
  if (dst == nullptr) return kError;  // no device context to ask
  if (metrics == nullptr) return 0;
  HDC dc = dst->dc;
  // Identity: glyphs neither scaled nor rotated.
  MAT2 identity = {};
  identity.eM11.value = 1;
  identity.eM22.value = 1;
  const COLORREF color = qx::gdi.GetTextColor(dc);

  GLYPHMETRICS gm = {};
  DWORD size = qx::gdi.GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &identity);
  if (size == 0) return 0;  // no ink
  if (size == GDI_ERROR) {
    // Fonts without grey glyphs still give the 1-bit bitmap.
    format = GGO_BITMAP;
    size = qx::gdi.GetGlyphOutlineA(dc, code, format, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return kError;
    if (size == 0) return 0;
  }

  qx::SurfaceView view;
  if (!qx::ViewSurface(dst, &view) || view.bitCount != 24) return 0;
  BYTE* buffer = static_cast<BYTE*>(malloc(size));
  if (buffer == nullptr) return 0;
  int result = kError;
  if (qx::gdi.GetGlyphOutlineA(dc, code, format, &gm, size, buffer, &identity) != GDI_ERROR) {
    const qx::GlyphImage glyph = {buffer, size, format, gm.gmBlackBoxX, gm.gmBlackBoxY};
    const int64_t left = int64_t{x} + gm.gmptGlyphOrigin.x;
    const int64_t top = int64_t{y} + metrics->tmAscent - gm.gmptGlyphOrigin.y;
    result = qx::PaintGlyph(view, left, top, glyph, color) ? 1 : 0;
  }
  free(buffer);
  return result;
}
