// FastBlt: a clipped 24-bit copy by MMX rows, or GDI's BitBlt when the MMX
// loops are not allowed (GDI then clips and converts depths itself).
#include "blit/clip.h"
#include "blit/copy_rows.h"
#include "frame/mmx_switch.h"
#include "platform/gdi.h"

extern "C" void QX_API FastBlt(DibSurface* dst, int x, int y, int width, int height,
                               DibSurface* src, int srcX, int srcY) {
  if (!qx::MmxPathAllowed()) {
    if (dst == nullptr || src == nullptr) return;
    qx::gdi.BitBlt(dst->dc, x, y, width, height, src->dc, srcX, srcY, SRCCOPY);
    return;
  }
  qx::SurfaceView d, s;
  if (!qx::ViewSurface(dst, &d) || d.bitCount != 24) return;
  if (!qx::ViewSurface(src, &s)) return;
  qx::ClipEntry entries[2] = {qx::ClipEntryOf(d, x, y), qx::ClipEntryOf(s, srcX, srcY)};
  if (!qx::ClipRects(&width, &height, entries, 2)) return;
  if (s.bitCount != 24 || width <= 0 || height <= 0) return;
  qx::CopyRows(qx::RowStart(d, entries[0].x, entries[0].y, height),
               qx::RowStart(s, entries[1].x, entries[1].y, height), width, height, d.stride,
               s.stride);
}
