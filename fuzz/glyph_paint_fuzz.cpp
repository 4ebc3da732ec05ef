// Any glyph metrics, format, buffer and placement painted into a small
// 24-bit surface: the painter reads only the glyph buffer it was given,
// writes only the surface's pixels, and leaves the row padding alone.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "draw/glyph_paint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHead = 4 + 4 + 8 + 8 + 4 + 2;
  if (size < kHead) return 0;
  uint32_t width, height, color;
  int64_t left, top;
  memcpy(&width, data, 4);
  memcpy(&height, data + 4, 4);
  memcpy(&left, data + 8, 8);
  memcpy(&top, data + 16, 8);
  memcpy(&color, data + 24, 4);
  const unsigned formats[] = {1, 4, 5, 6, 0, 2, 3, 0x81};
  const unsigned format = formats[data[28] & 7];
  const int w = 1 + data[29] % 23, h = 1 + (data[29] >> 5) * 3;
  // Small glyphs mostly, any size sometimes: the clipping must bound the work.
  if ((data[28] & 0x80) == 0) {
    width %= 97;
    height %= 97;
    left = left % 64;
    top = top % 64;
  }
  std::vector<BYTE> bits(data + kHead, data + size);  // exactly the buffer's bytes
  const int stride = (3 * w + 3) & ~3;
  std::vector<BYTE> pixels(static_cast<size_t>(stride) * h, 0xA5);
  qx::SurfaceView view = {pixels.data(), w, h, stride, 24, nullptr, 0};
  const qx::GlyphImage glyph = {bits.empty() ? nullptr : bits.data(), bits.size(), format, width,
                                height};
  qx::PaintGlyph(view, left, top, glyph, color);
  for (int y = 0; y < h; ++y)
    for (int i = 3 * w; i < stride; ++i)
      if (pixels[static_cast<size_t>(y) * stride + i] != 0xA5) abort();
  return 0;
}
