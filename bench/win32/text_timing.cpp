// DrawOutlineText filling a surface with wrapped lines of mixed ASCII and
// Shift-JIS text in VL Gothic, against GDI's DrawTextA of the same text with
// the same antialiased font on the same DIB section. The rate counts the
// surface's pixels.
#include <string>

#include "bench/win32/timing.h"

QX_TIMING(DrawOutlineTextTiming) {
  DibSurface dst;
  run.Surface(&dst, 24, 1);
  const int w = run.size().width, h = run.size().height;
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH, "VL Gothic");
  HGDIOBJ old = SelectObject(dst.dc, font);
  SetTextColor(dst.dc, RGB(255, 255, 255));
  SetBkMode(dst.dc, TRANSPARENT);
  // "日本語のテキスト" and English, repeated until it fills the surface.
  const std::string piece =
      "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67 and text, ";
  TEXTMETRICA tm;
  GetTextMetricsA(dst.dc, &tm);
  SIZE extent;
  GetTextExtentPoint32A(dst.dc, piece.data(), static_cast<int>(piece.size()), &extent);
  std::string text;
  const long long pieces = (static_cast<long long>(w) / (extent.cx > 0 ? extent.cx : 1) + 1) *
                           (h / (tm.tmHeight > 0 ? tm.tmHeight : 1) + 1);
  for (long long i = 0; i < pieces; ++i) text += piece;
  RECT rect = {0, 0, w, h};
  const long long pixels = static_cast<long long>(w) * h;
  const double gdi = run.Measure("DrawTextA (GDI)", "gdi", pixels, [&] {
    DrawTextA(dst.dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_WORDBREAK);
    GdiFlush();
  });
  run.Measure(
      "DrawOutlineText", "plain", pixels,
      [&] { DrawOutlineText(&dst, text.c_str(), -1, &rect, DT_WORDBREAK); }, gdi);
  SelectObject(dst.dc, old);
  DeleteObject(font);
  DeleteBitmapData(&dst);
}
