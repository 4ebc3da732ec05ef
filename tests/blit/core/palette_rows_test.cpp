// 8-bit sources and masks large enough to be expanded through their colour tables into
// the 24-bit row loops: the colour keys and the blend of two 8-bit sources
// give the bytes of the pixel-by-pixel lookup on every table, across runs of
// expanded pixels, with indices past short colour tables, and with a source
// that shares memory with the destination.
#include <gtest/gtest.h>

#include <random>

#include "frame/cpu_dispatch.h"
#include "tests/blit/core/row_tables.h"
#include "tests/support/blend_model.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::FirstDifference;
using qxtest::EitherGuard;
using qxtest::Mix;
using qxtest::TestSurface;

// The colour of index i of s: black at or past the end of its table.
void Lookup(TestSurface& s, BYTE i, BYTE out[3]) {
  const RGBQUAD c = i < s.TableEntries() ? s.Color(i) : RGBQUAD{0, 0, 0, 0};
  out[0] = c.rgbBlue;
  out[1] = c.rgbGreen;
  out[2] = c.rgbRed;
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
    TestSurface d(EitherGuard(w + 3, h, 24), iter), e(EitherGuard(w + 3, h, 24), iter);
    TestSurface a(EitherGuard(w, h, 8, tableSizes[pick(0, 3)]), 100 + iter);
    TestSurface b(EitherGuard(w + 5, h + 1, 8, tableSizes[pick(0, 3)]), 200 + iter);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pick(0, 3) == 0) *a.Pixel(x, y) = 0;
    a.Color(0) = RGBQUAD{0, 0, 0, 9};
    SCOPED_TRACE(testing::Message() << "iter " << iter << ": " << w << "x" << h << ", alpha " << alpha);
    // The colour key: black and indices past the table keep the destination.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        BYTE c[3];
        Lookup(a, *a.Pixel(x, y), c);
        if ((c[0] | c[1] | c[2]) == 0) continue;
        for (int k = 0; k < 3; ++k) e.Pixel(x + 2, y)[k] = alpha == 256 ? c[k] : Mix(e.Pixel(x + 2, y)[k], c[k], alpha);
      }
    if (alpha == 256)
      ColorKeyBlt(d.get(), 2, 0, w, h, a.get(), 0, 0);
    else
      ColorKeyBlt2(d.get(), 2, 0, w, h, a.get(), 0, 0, alpha);
    ASSERT_EQ(FirstDifference(d.Snapshot(), e.Snapshot()), -1) << "colour key";
    // The blend of two 8-bit sources.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        BYTE p[3], q[3];
        Lookup(a, *a.Pixel(x, y), p);
        Lookup(b, *b.Pixel(x + 1, y + 1), q);
        for (int k = 0; k < 3; ++k) e.Pixel(x + 1, y)[k] = Mix(p[k], q[k], alpha);
      }
    AlphaBlendBlt(d.get(), 1, 0, w, h, a.get(), 0, 0, b.get(), 1, 1, alpha);
    ASSERT_EQ(FirstDifference(d.Snapshot(), e.Snapshot()), -1) << "blend";
  }
}

// An 8-bit record over the destination's own rows: each row's indices are the
// first third of its pixel bytes, so drawing a pixel changes indices still to
// be read, and the rows keep the pixel-by-pixel order.
TEST_P(PaletteRowsTables, SourceSharingTheDestinationsMemory) {
  const int w = 120, h = 12;  // 1,440 pixels, stride 360 for both depths
  for (int kind = 0; kind < 2; ++kind) {
    TestSurface d(EitherGuard(w, h, 24), 5), table(EitherGuard(1, 1, 8), 6);
    std::vector<BYTE> info(40 + 4 * 256);
    memcpy(info.data(), table.get()->info, info.size());
    BITMAPINFO* header = reinterpret_cast<BITMAPINFO*>(info.data());
    header->bmiHeader.biWidth = 3 * w;
    header->bmiHeader.biHeight = h;
    DibSurface shared = *d.get();
    shared.info = header;
    std::vector<BYTE> want = d.Snapshot();
    const int stride = 3 * w;
    for (int row = 0; row < h; ++row) {
      BYTE* r = want.data() + row * stride;
      for (int x = 0; x < w; ++x) {
        const RGBQUAD& c = header->bmiColors[r[x]];
        const BYTE bgr[3] = {c.rgbBlue, c.rgbGreen, c.rgbRed};
        // The key keeps the destination under black; the blend mixes the
        // looked-up colour with itself, which gives that colour.
        if (kind == 0 && (bgr[0] | bgr[1] | bgr[2]) == 0) continue;
        for (int k = 0; k < 3; ++k) r[3 * x + k] = bgr[k];
      }
    }
    if (kind == 0)
      ColorKeyBlt(d.get(), 0, 0, w, h, &shared, 0, 0);
    else
      AlphaBlendBlt(d.get(), 0, 0, w, h, &shared, 0, 0, &shared, 0, 0, 77);
    EXPECT_EQ(FirstDifference(d.Snapshot(), want), -1) << (kind == 0 ? "colour key" : "blend");
  }
}

// 8-bit masks over rectangles of 24-bit images large enough for tripled runs:
// every mask export gives the bytes of the mmx table, whose loops read the
// 8-bit mask byte by byte, on both paths, with masks of runs of 0, 255 and
// noise.
TEST_P(PaletteRowsTables, EightBitMasksGiveTheBytesOfTheMmxTable) {
  if (GetParam() == qx::RowTable::kMmx) GTEST_SKIP() << "the reference table itself";
  std::mt19937 rng(88);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int iter = 0; iter < 40; ++iter) {
    const int w = pick(30, 600), h = pick(1, 6) + 1100 / w;
    TestSurface a(EitherGuard(w + 2, h, 24), 300 + iter), b(EitherGuard(w, h + 2, 24), 400 + iter), m(EitherGuard(w + 4, h, 8), 500 + iter);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w + 4;) {
        const int run = pick(1, 20), kind = pick(0, 3);
        for (int k = 0; k < run && x < w + 4; ++k, ++x)
          *m.Pixel(x, y) = static_cast<BYTE>(kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? 128 : rng());
      }
    const int level = iter % 3 == 0 ? 256 : pick(1, 255), time = pick(-20, 530), key = pick(0, 255);
    const int op = iter % 5;
    SetUsageMMX(iter % 2);
    std::vector<BYTE> got, want;
    for (bool reference : {false, true}) {
      ASSERT_TRUE(qx::UseRowTable(reference ? qx::RowTable::kMmx : GetParam()));
      TestSurface d(EitherGuard(w + 3, h + 1, 24), iter);
      switch (op) {
        case 0: MaskAlphaBlt2(d.get(), 1, 1, w, h, a.get(), 2, 0, m.get(), 3, 0, level); break;
        case 1: MaskTimeAlphaBlt(d.get(), 0, 0, w, h, a.get(), 0, 0, b.get(), 0, 2, m.get(), 1, 0, time); break;
        case 2: MaskKeyBlt(d.get(), 2, 0, w, h, a.get(), 1, 0, m.get(), 0, 0, key); break;
        case 3: MaskKeyBlt2(d.get(), 0, 1, w, h, a.get(), 0, 0, m.get(), 4, 0, key, level); break;
        default: MaskTimeKeyBlt(d.get(), 0, 0, w, h, a.get(), 0, 0, m.get(), 2, 0, time); break;
      }
      (reference ? want : got) = d.Snapshot();
    }
    SetUsageMMX(1);
    ASSERT_EQ(FirstDifference(got, want), -1) << "iter " << iter << ", op " << op << ", " << w << "x" << h;
  }
}

QX_EVERY_TABLE(PaletteRowsTables);

}  // namespace
