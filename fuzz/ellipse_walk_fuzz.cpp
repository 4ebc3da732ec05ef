// Any box on a small surface: the bounded ellipse walk fills exactly the
// pixels of the walk without early stops, and stays inside the surface.
// Boxes are kept to a few thousand pixels a side so the reference stays quick.
#include <stdlib.h>
#include <string.h>

#include <set>
#include <utility>
#include <vector>

#include "bitmap/surface.h"
#include "qx_utility.h"
#include "tests/draw/core/ellipse_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 18) return 0;
  int32_t box[4];
  memcpy(box, data, sizeof box);
  const int W = 1 + data[16] % 19, H = 1 + data[17] % 17;
  const int x = box[0] % 5000, y = box[1] % 5000;
  const int w = box[2] % 4097, h = box[3] % 4097;
  const int stride = (3 * W + 3) & ~3;
  std::vector<BYTE> pixels(static_cast<size_t>(stride) * H, 0);
  BITMAPINFO info;
  memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = W;
  info.bmiHeader.biHeight = H;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  DibSurface dest;
  memset(&dest, 0, sizeof dest);
  dest.fileHeader.bfType = qx::kBmpMark;
  dest.info = &info;
  dest.pixels = pixels.data();
  ColorEllipse(&dest, x, y, w, h, 0xFFFFFF, nullptr, 0, 0, 256);
  std::set<std::pair<int64_t, int64_t>> got;
  for (int row = 0; row < H; ++row)
    for (int i = 0; i < stride; ++i) {
      const BYTE b = pixels[static_cast<size_t>(row) * stride + i];
      if (b != 0 && (b != 0xFF || i >= 3 * W)) abort();
      if (b == 0xFF && i % 3 == 0) got.insert({row, i / 3});
    }
  if (got != ellipsetest::ReferenceFill(x, y, w, h, W, H)) abort();
  return 0;
}
