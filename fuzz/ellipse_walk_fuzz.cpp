// Any box on a small surface: the bounded ellipse walk fills exactly the
// pixels of the walk without early stops, and stays inside the surface.
// Inputs with more bytes also blend an image through a mask, from source and
// mask boxes anywhere, with any strength, and must give the bytes of the
// pixel-by-pixel fill. Boxes are kept to a few thousand pixels a side so the
// reference stays quick.
#include <stdlib.h>
#include <string.h>

#include <set>
#include <utility>
#include <vector>

#include "bitmap/surface.h"
#include "qx_utility.h"
#include "tests/draw/core/ellipse_reference.h"

namespace {

// A 24-bit bottom-up surface of w x h pixels over its own bytes.
struct Surface {
  BITMAPINFO info;
  std::vector<BYTE> pixels;
  DibSurface dib;
  int stride;

  Surface(int w, int h, BYTE seed) : stride((3 * w + 3) & ~3) {
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    pixels.resize(static_cast<size_t>(stride) * h);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = seed == 0 ? 0 : static_cast<BYTE>(i * seed % 7 == 0 ? 0 : i * seed);
    memset(&dib, 0, sizeof dib);
    dib.fileHeader.bfType = qx::kBmpMark;
    dib.info = &info;
    dib.pixels = pixels.data();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 18) return 0;
  int32_t box[4];
  memcpy(box, data, sizeof box);
  const int W = 1 + data[16] % 19, H = 1 + data[17] % 17;
  const int x = box[0] % 5000, y = box[1] % 5000;
  const int w = box[2] % 4097, h = box[3] % 4097;
  Surface dest(W, H, 0);
  ColorEllipse(&dest.dib, x, y, w, h, 0xFFFFFF, nullptr, 0, 0, 256);
  std::set<std::pair<int64_t, int64_t>> got;
  for (int row = 0; row < H; ++row)
    for (int i = 0; i < dest.stride; ++i) {
      const BYTE b = dest.pixels[static_cast<size_t>(row) * dest.stride + i];
      if (b != 0 && (b != 0xFF || i >= 3 * W)) abort();
      if (b == 0xFF && i % 3 == 0) got.insert({row, i / 3});
    }
  if (got != ellipsetest::ReferenceFill(x, y, w, h, W, H)) abort();

  if (size < 30) return 0;
  int16_t at[4];
  memcpy(at, data + 18, sizeof at);
  int32_t strength;
  memcpy(&strength, data + 26, sizeof strength);
  Surface source(1 + data[16] / 19 % 23, 1 + data[17] / 17 % 13, 3);
  Surface mask(1 + (data[16] ^ data[17]) % 21, 1 + data[17] % 11, 5);
  Surface want(W, H, 11);
  Surface drawn(W, H, 11);
  ImageEllipse(&drawn.dib, x, y, w, h, &source.dib, at[0], at[1], &mask.dib, at[2], at[3],
               strength);
  ellipsetest::ReferenceImageEllipse(&want.dib, x, y, w, h, &source.dib, at[0], at[1], &mask.dib,
                                     at[2], at[3], strength);
  if (drawn.pixels != want.pixels) abort();
  ColorEllipse(&drawn.dib, x, y, w, h, 0x8040C0, &mask.dib, at[2], at[3], strength);
  ellipsetest::ReferenceColorEllipse(&want.dib, x, y, w, h, 0x8040C0, &mask.dib, at[2], at[3],
                                     strength);
  if (drawn.pixels != want.pixels) abort();
  return 0;
}
