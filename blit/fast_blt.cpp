// FastBlt: a clipped 24-bit copy by MMX rows, or GDI's BitBlt when the MMX
// loops are not allowed (GDI then clips and converts depths itself).
#include "blit/blit_frame.h"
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
  qx::BlitFrame<2> f;
  if (!qx::OpenBlit(&f, width, height, {{dst, x, y}, {src, srcX, srcY}})) return;
  if (f.view[1].bitCount != 24) return;
  qx::CopyRows(f.row[0], f.row[1], f.width, f.height, f.Stride(0), f.Stride(1));
}
