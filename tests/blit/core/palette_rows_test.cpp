// 8-bit sources large enough to be expanded through their colour tables into
// the 24-bit row loops: the colour keys and the blend of two 8-bit sources
// give the bytes of the pixel-by-pixel lookup on every table, across runs of
// expanded pixels, with indices past short colour tables, and with a source
// that shares memory with the destination.
#include <gtest/gtest.h>

#include <random>

#include "tests/blit/core/row_tables.h"
#include "tests/blit/core/surface_pixels.h"

namespace {

using qxtest::FirstDifference;
using qxtest::TestSurface;

// The colour of index i of s: black at or past the end of its table.
void Lookup(TestSurface& s, BYTE i, BYTE out[3]) {
  const RGBQUAD c = i < s.entries() ? s.color(i) : RGBQUAD{0, 0, 0, 0};
  out[0] = c.rgbBlue;
  out[1] = c.rgbGreen;
  out[2] = c.rgbRed;
}

BYTE Mix(int d, int s, int w) {
  return static_cast<BYTE>(d + (static_cast<int32_t>(static_cast<uint32_t>(s - d) * static_cast<uint32_t>(w)) >> 8));
}

class PaletteRowsTables : public qxtest::EveryTable {};

TEST_P(PaletteRowsTables, ExpandedSourcesGiveTheLookupBytes) {
  std::mt19937 rng(8);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int tableSizes[] = {256, 200, 16, 1};
  const int alphas[] = {256, 255, 128, 1, 300, -77};
  for (int iter = 0; iter < 60; ++iter) {
    const int w = pick(30, 700), h = pick(2, 9) + 1100 / w;
    const int alpha = alphas[iter % 6];
    TestSurface d(w + 3, h, 24, iter), e(w + 3, h, 24, iter);
    TestSurface a(w, h, 8, 100 + iter, tableSizes[pick(0, 3)]);
    TestSurface b(w + 5, h + 1, 8, 200 + iter, tableSizes[pick(0, 3)]);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pick(0, 3) == 0) *a.At(x, y) = 0;
    a.color(0) = RGBQUAD{0, 0, 0, 9};
    SCOPED_TRACE(testing::Message() << "iter " << iter << ": " << w << "x" << h << ", alpha " << alpha);
    // The colour key: black and indices past the table keep the destination.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        BYTE c[3];
        Lookup(a, *a.At(x, y), c);
        if ((c[0] | c[1] | c[2]) == 0) continue;
        for (int k = 0; k < 3; ++k) e.At(x + 2, y)[k] = alpha == 256 ? c[k] : Mix(e.At(x + 2, y)[k], c[k], alpha);
      }
    if (alpha == 256)
      ColorKeyBlt(d.get(), 2, 0, w, h, a.get(), 0, 0);
    else
      ColorKeyBlt2(d.get(), 2, 0, w, h, a.get(), 0, 0, alpha);
    ASSERT_EQ(FirstDifference(d.Bytes(), e.Bytes()), -1) << "colour key";
    // The blend of two 8-bit sources.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        BYTE p[3], q[3];
        Lookup(a, *a.At(x, y), p);
        Lookup(b, *b.At(x + 1, y + 1), q);
        for (int k = 0; k < 3; ++k) e.At(x + 1, y)[k] = Mix(p[k], q[k], alpha);
      }
    AlphaBlendBlt(d.get(), 1, 0, w, h, a.get(), 0, 0, b.get(), 1, 1, alpha);
    ASSERT_EQ(FirstDifference(d.Bytes(), e.Bytes()), -1) << "blend";
  }
}

// An 8-bit record over the destination's own rows: each row's indices are the
// first third of its pixel bytes, so drawing a pixel changes indices still to
// be read, and the rows keep the pixel-by-pixel order.
TEST_P(PaletteRowsTables, SourceSharingTheDestinationsMemory) {
  const int w = 120, h = 12;  // 1,440 pixels, stride 360 for both depths
  for (int kind = 0; kind < 2; ++kind) {
    TestSurface d(w, h, 24, 5), table(1, 1, 8, 6);
    std::vector<BYTE> info(40 + 4 * 256);
    memcpy(info.data(), table.info(), info.size());
    BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(info.data());
    header->bmiHeader.biWidth = 3 * w;
    header->bmiHeader.biHeight = h;
    DibSurface shared = *d.get();
    shared.info = header;
    std::vector<BYTE> want = d.Bytes();
    const int stride = 3 * w;
    for (int row = 0; row < h; ++row) {
      BYTE* r = want.data() + row * stride;
      for (int x = 0; x < w; ++x) {
        const RGBQUAD& c = header->bmiColors[r[x]];
        const BYTE bgr[3] = {c.rgbBlue, c.rgbGreen, c.rgbRed};
        if (kind == 0 && (bgr[0] | bgr[1] | bgr[2]) == 0) continue;
        const BYTE other[3] = {bgr[0], bgr[1], bgr[2]};
        for (int k = 0; k < 3; ++k) r[3 * x + k] = kind == 0 ? bgr[k] : Mix(bgr[k], other[k], 77);
      }
    }
    if (kind == 0)
      ColorKeyBlt(d.get(), 0, 0, w, h, &shared, 0, 0);
    else
      AlphaBlendBlt(d.get(), 0, 0, w, h, &shared, 0, 0, &shared, 0, 0, 77);
    EXPECT_EQ(FirstDifference(d.Bytes(), want), -1) << (kind == 0 ? "colour key" : "blend");
  }
}

QX_EVERY_TABLE(PaletteRowsTables);

}  // namespace
