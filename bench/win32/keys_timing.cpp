// Key-mask wipes, colour keys, scaling and HSB revision through the DLL
// (one path each), beside GDI's closest calls on the same DIB sections:
// MaskBlt with a monochrome mask for the wipes, TransparentBlt (black key)
// and AlphaBlend (constant alpha) for the colour keys, StretchBlt in HALFTONE
// mode for the scaling. GDI has no hue or saturation operation.
#include <string.h>

#include "bench/win32/timing.h"

namespace {

// A diagonal gradient mask and a source with black runs of 16 in every 64.
void Shape(DibSurface& src, DibSurface& mask) {
  const BITMAPINFOHEADER& h = src.info->bmiHeader;
  const int stride = BytesPerLine(&h), maskStride = BytesPerLine(&mask.info->bmiHeader);
  for (int y = 0; y < h.biHeight; ++y)
    for (int x = 0; x < h.biWidth; ++x) {
      mask.pixels[y * maskStride + x] = static_cast<BYTE>((x + y) * 255 / (h.biWidth + h.biHeight));
      if ((x + 7 * y) % 64 < 16) memset(src.pixels + y * stride + 3 * x, 0, 3);
    }
}

// A monochrome bitmap set where the gradient mask is above 128.
HBITMAP MonoMask(int w, int h) {
  const int stride = ((w + 15) / 16) * 2;
  BYTE* bits = new BYTE[static_cast<size_t>(stride) * h]();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x + (h - 1 - y)) * 255 / (w + h) > 128)
        bits[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
  HBITMAP mono = CreateBitmap(w, h, 1, 1, bits);
  delete[] bits;
  return mono;
}

}  // namespace

QX_TIMING(MaskKeyTiming) {
  DibSurface dst, src, mask;
  run.Surface(&dst, 24, 1);
  run.Surface(&src, 24, 2);
  run.Surface(&mask, 8, 3);
  Shape(src, mask);
  const int w = run.size().width, h = run.size().height;
  const long long pixels = static_cast<long long>(w) * h;
  HBITMAP mono = MonoMask(w, h);
  const double gdi = run.Measure("MaskBlt (GDI)", "gdi", pixels, [&] {
    MaskBlt(dst.dc, 0, 0, w, h, src.dc, 0, 0, mono, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029));
    GdiFlush();
  });
  run.Measure(
      "MaskKeyBlt", "plain", pixels,
      [&] { MaskKeyBlt(&dst, 0, 0, w, h, &src, 0, 0, &mask, 0, 0, 128); }, gdi);
  DibSurface dissolve;
  run.Surface(&dissolve, 24, 4);
  qxtiming::DissolveMask(&dissolve, 4);
  run.Measure(
      "MaskKeyBlt dissolve", "plain", pixels,
      [&] { MaskKeyBlt(&dst, 0, 0, w, h, &src, 0, 0, &dissolve, 0, 0, 128); }, gdi);
  DeleteBitmapData(&dissolve);
  run.Measure(
      "MaskKeyBlt2 level 128", "plain", pixels,
      [&] { MaskKeyBlt2(&dst, 0, 0, w, h, &src, 0, 0, &mask, 0, 0, 128, 128); }, gdi);
  run.Measure(
      "MaskTimeKeyBlt", "plain", pixels,
      [&] { MaskTimeKeyBlt(&dst, 0, 0, w, h, &src, 0, 0, &mask, 0, 0, 128); }, gdi);
  DeleteObject(mono);
  DeleteBitmapData(&dst);
  DeleteBitmapData(&src);
  DeleteBitmapData(&mask);
}

QX_TIMING(ColorKeyTiming) {
  DibSurface dst, src, mask;
  run.Surface(&dst, 24, 1);
  run.Surface(&src, 24, 2);
  run.Surface(&mask, 8, 3);
  Shape(src, mask);
  const int w = run.size().width, h = run.size().height;
  const long long pixels = static_cast<long long>(w) * h;
  const double keyed = run.Measure("TransparentBlt (GDI)", "gdi", pixels, [&] {
    TransparentBlt(dst.dc, 0, 0, w, h, src.dc, 0, 0, w, h, RGB(0, 0, 0));
    GdiFlush();
  });
  run.Measure(
      "ColorKeyBlt", "plain", pixels, [&] { ColorKeyBlt(&dst, 0, 0, w, h, &src, 0, 0); }, keyed);
  run.Measure(
      "ColorKeyBlt 8-bit source", "plain", pixels,
      [&] { ColorKeyBlt(&dst, 0, 0, w, h, &mask, 0, 0); }, keyed);
  const BLENDFUNCTION half = {AC_SRC_OVER, 0, 128, 0};
  const double blend = run.Measure("AlphaBlend 128 (GDI)", "gdi", pixels, [&] {
    AlphaBlend(dst.dc, 0, 0, w, h, src.dc, 0, 0, w, h, half);
    GdiFlush();
  });
  run.Measure(
      "ColorKeyBlt2 alpha 128", "plain", pixels,
      [&] { ColorKeyBlt2(&dst, 0, 0, w, h, &src, 0, 0, 128); }, blend);
  DeleteBitmapData(&dst);
  DeleteBitmapData(&src);
  DeleteBitmapData(&mask);
}

QX_TIMING(BilinearTiming) {
  const int w = run.size().width, h = run.size().height;
  const long long pixels = static_cast<long long>(w) * h;
  DibSurface dst, big;
  run.Surface(&dst, 24, 1);
  memset(&big, 0, sizeof big);
  if (!BufferDIBSection(run.screen(), 2 * w, 2 * h, 24, nullptr, &big)) return;
  memset(big.pixels, 0x5A, static_cast<size_t>(BytesPerLine(&big.info->bmiHeader)) * 2 * h);
  SetStretchBltMode(dst.dc, HALFTONE);
  SetBrushOrgEx(dst.dc, 0, 0, nullptr);
  const double halve = run.Measure("StretchBlt 2:1 HALFTONE (GDI)", "gdi", pixels, [&] {
    StretchBlt(dst.dc, 0, 0, w, h, big.dc, 0, 0, 2 * w, 2 * h, SRCCOPY);
    GdiFlush();
  });
  run.Measure(
      "BilinearBlt 2:1", "plain", pixels,
      [&] { BilinearBlt(&dst, 0, 0, w, h, &big, 0, 0, 2 * w, 2 * h); }, halve);
  SetStretchBltMode(big.dc, HALFTONE);
  SetBrushOrgEx(big.dc, 0, 0, nullptr);
  const long long bigPixels = 4 * pixels;
  const double twice = run.Measure("StretchBlt 1:2 HALFTONE (GDI)", "gdi", bigPixels, [&] {
    StretchBlt(big.dc, 0, 0, 2 * w, 2 * h, dst.dc, 0, 0, w, h, SRCCOPY);
    GdiFlush();
  });
  run.Measure(
      "BilinearBlt 1:2", "plain", bigPixels,
      [&] { BilinearBlt(&big, 0, 0, 2 * w, 2 * h, &dst, 0, 0, w, h); }, twice);
  // Ratios that are not whole: footprints of mixed sizes and partial weights.
  const long long smaller = static_cast<long long>(w / 3 * 2) * (h / 3 * 2);
  run.Measure("BilinearBlt 3:2", "plain", smaller,
              [&] { BilinearBlt(&big, 0, 0, w / 3 * 2, h / 3 * 2, &dst, 0, 0, w, h); });
  run.Measure("BilinearBlt 2:3", "plain", 9 * smaller / 4,
              [&] { BilinearBlt(&big, 0, 0, w / 2 * 3, h / 2 * 3, &dst, 0, 0, w, h); });
  DeleteBitmapData(&dst);
  DeleteBitmapData(&big);
}

QX_TIMING(ReviseHSBTiming) {
  DibSurface dst;
  run.Surface(&dst, 24, 1);
  const int w = run.size().width, h = run.size().height;
  const long long pixels = static_cast<long long>(w) * h;
  // A whole turn keeps the pixels as they were, so every call does the same work.
  run.Measure("ReviseHSB hue turn", "plain", pixels,
              [&] { ReviseHSB(&dst, 0, 0, w, h, 1.0, 0.0, 0.0, 0); });
  DeleteBitmapData(&dst);
}
