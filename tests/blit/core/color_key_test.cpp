#include <gtest/gtest.h>

#include <random>

#include "tests/blit/core/row_tables.h"
#include "tests/support/model_math.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::FirstDifference;
using qxtest::FloorDiv;
using qxtest::EitherGuard;
using qxtest::TestSurface;

struct KeyCall {
  int x, y, w, h, sx, sy, alpha;
};

// The colour of a source pixel, or false when it is transparent: black, or
// an 8-bit index whose entry is black or lies past the table.
bool Opaque(TestSurface& s, int x, int y, int out[3]) {
  const BYTE* p = s.Pixel(x, y);
  if (s.BitCount() == 24) {
    for (int c = 0; c < 3; ++c) out[c] = p[c];
  } else {
    if (*p >= s.TableEntries()) return false;
    const RGBQUAD& e = s.Color(*p);
    out[0] = e.rgbBlue;
    out[1] = e.rgbGreen;
    out[2] = e.rgbRed;
  }
  return out[0] != 0 || out[1] != 0 || out[2] != 0;
}

// The destination byte after a draw: the source at alpha 256, otherwise the
// low byte of d + floor((s - d) * alpha / 256).
BYTE Mixed(int d, int s, int alpha) {
  if (alpha == 256) return static_cast<BYTE>(s);
  return static_cast<BYTE>(d + FloorDiv(int64_t{s - d} * alpha, 256));
}

void Model(TestSurface& d, TestSurface& s, const KeyCall& c) {
  if (c.alpha == 0) return;
  for (int q = 0; q < c.h; ++q)
    for (int p = 0; p < c.w; ++p) {
      if (!d.Contains(c.x + p, c.y + q) || !s.Contains(c.sx + p, c.sy + q)) continue;
      int colour[3];
      if (!Opaque(s, c.sx + p, c.sy + q, colour)) continue;
      BYTE* out = d.Pixel(c.x + p, c.y + q);
      for (int ch = 0; ch < 3; ++ch) out[ch] = Mixed(out[ch], colour[ch], c.alpha);
    }
}

void Call(TestSurface& d, TestSurface& s, const KeyCall& c) {
  if (c.alpha == 256 && c.w % 2 == 0)  // both names of the alpha-256 blit
    ColorKeyBlt(d.get(), c.x, c.y, c.w, c.h, s.get(), c.sx, c.sy);
  else
    ColorKeyBlt2(d.get(), c.x, c.y, c.w, c.h, s.get(), c.sx, c.sy, c.alpha);
}

// Once for every table of row loops.
class ColorKeyBltTables : public qxtest::EveryTable {};

TEST_P(ColorKeyBltTables, MatchesModelOnRandomSurfaces) {
  std::mt19937 rng(77);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int tableSizes[] = {256, 16, 1};
  for (int iter = 0; iter < 600; ++iter) {
    const int dw = pick(1, 40), dh = pick(1, 8), sw = pick(1, 40), sh = pick(1, 8);
    const int srcBits = pick(0, 1) ? 24 : 8;
    TestSurface d(EitherGuard(dw, dh, 24), 10 + iter), e(EitherGuard(dw, dh, 24), 10 + iter);
    TestSurface s(EitherGuard(sw, sh, srcBits, srcBits == 8 ? tableSizes[pick(0, 2)] : -1), 5000 + iter);
    // Plenty of black: every third source byte triple, and palette entries.
    for (int yy = 0; yy < sh; ++yy)
      for (int xx = 0; xx < sw; ++xx)
        if (pick(0, 2) == 0) {
          if (srcBits == 24)
            s.SetPixel(xx, yy, 0, 0, 0);
          else
            *s.Pixel(xx, yy) = 0;
        }
    if (srcBits == 8) s.Color(0) = RGBQUAD{0, 0, 0, 255};
    const int alphas[] = {256, 256, 1, 128, 255, pick(1, 255), 300, -77};
    KeyCall c{pick(-4, dw + 1), pick(-4, dh + 1), pick(-2, 15), pick(-2, 10),
              pick(-4, sw + 1), pick(-4, sh + 1), alphas[pick(0, 7)]};
    const std::vector<BYTE> srcBefore = s.Snapshot();
    Model(e, s, c);
    Call(d, s, c);
    SCOPED_TRACE(testing::Message() << "iter " << iter << " dst " << dw << "x" << dh << " src " << sw
                                    << "x" << sh << "/" << srcBits << " rect " << c.x << "," << c.y
                                    << " " << c.w << "x" << c.h << " src at " << c.sx << "," << c.sy
                                    << " alpha " << c.alpha);
    ASSERT_EQ(FirstDifference(d.Snapshot(), e.Snapshot()), -1);
    ASSERT_EQ(s.Snapshot(), srcBefore);
  }
}
QX_EVERY_TABLE(ColorKeyBltTables);

// One 24-bit source pixel over one destination pixel.
TEST(ColorKeyBlt, PixelTable) {
  struct Row {
    const char* name;
    BYTE s[3], d[3];
    int alpha;
    BYTE expected[3];
  };
  const Row rows[] = {
      {"black is skipped", {0, 0, 0}, {9, 8, 7}, 256, {9, 8, 7}},
      {"red 1 is drawn", {0, 0, 1}, {9, 8, 7}, 256, {0, 0, 1}},
      {"blue 1 is drawn", {1, 0, 0}, {9, 8, 7}, 256, {1, 0, 0}},
      {"alpha 128, 100 over 200", {100, 100, 100}, {200, 200, 200}, 128, {150, 150, 150}},
      {"alpha 128, 101 over 200", {101, 101, 101}, {200, 200, 200}, 128, {150, 150, 150}},
      {"alpha 128 rounds down", {201, 0, 255}, {200, 255, 0}, 128, {200, 127, 127}},
      {"alpha 255", {255, 1, 3}, {0, 0, 0}, 255, {254, 0, 2}},
      {"alpha 0 draws nothing", {255, 255, 255}, {1, 2, 3}, 0, {1, 2, 3}},
      // Past 256 the mix overshoots and keeps the low byte.
      {"alpha 512", {200, 10, 0}, {100, 20, 0}, 512, {44, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestSurface d(EitherGuard(1, 1, 24), 1), s(EitherGuard(1, 1, 24), 2);
    d.SetPixel(0, 0, r.d[0], r.d[1], r.d[2]);
    s.SetPixel(0, 0, r.s[0], r.s[1], r.s[2]);
    ColorKeyBlt2(d.get(), 0, 0, 1, 1, s.get(), 0, 0, r.alpha);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d.Pixel(0, 0)[c], r.expected[c]) << "channel " << c;
  }
}

// An 8-bit source: index 5 is pure blue, index 1 black (skipped), index 4
// past a 5-entry table (skipped), index 2 has a nonzero reserved byte only.
TEST(ColorKeyBlt, EightBitSourceKeysOnItsTable) {
  TestSurface d(EitherGuard(4, 1, 24), 1), s(EitherGuard(4, 1, 8, 6), 2);
  d.Fill(50);
  s.info()->bmiHeader.biClrUsed = 5;
  s.Color(5) = RGBQUAD{255, 0, 0, 0};
  s.Color(1) = RGBQUAD{0, 0, 0, 0};
  s.Color(2) = RGBQUAD{0, 0, 0, 200};
  s.Color(3) = RGBQUAD{10, 20, 30, 0};
  const BYTE indices[4] = {1, 2, 3, 5};
  for (int i = 0; i < 4; ++i) *s.Pixel(i, 0) = indices[i];
  ColorKeyBlt(d.get(), 0, 0, 4, 1, s.get(), 0, 0);
  // Index 5 lies past the 5 entries biClrUsed names: skipped too.
  const BYTE expected[4][3] = {{50, 50, 50}, {50, 50, 50}, {10, 20, 30}, {50, 50, 50}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d.Pixel(i, 0)[c], expected[i][c]) << "pixel " << i;

  s.info()->bmiHeader.biClrUsed = 6;
  ColorKeyBlt(d.get(), 0, 0, 4, 1, s.get(), 0, 0);
  EXPECT_EQ(d.Pixel(3, 0)[0], 255);
  EXPECT_EQ(d.Pixel(3, 0)[1], 0);
  EXPECT_EQ(d.Pixel(3, 0)[2], 0);
}

// A source rectangle past the source's right and bottom edges is cut there,
// and the destination rectangle with it.
TEST(ColorKeyBlt, SourceEdgeCutsTheDestination) {
  TestSurface d(EitherGuard(8, 8, 24), 1), s(EitherGuard(4, 4, 24), 2);
  d.Fill(0);
  s.Fill(200);
  ColorKeyBlt(d.get(), 1, 1, 6, 6, s.get(), 2, 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool drawn = x >= 1 && x < 3 && y >= 1 && y < 4;
      EXPECT_EQ(d.Pixel(x, y)[0], drawn ? 200 : 0) << x << "," << y;
    }
}

TEST(ColorKeyBlt, RefusedCallsDrawNothing) {
  struct Row {
    const char* name;
    int dstBits, srcBits;
  };
  const Row rows[] = {{"8-bit destination", 8, 24}, {"32-bit destination", 32, 24},
                      {"32-bit source", 24, 32}, {"16-bit source", 24, 16}, {"4-bit source", 24, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestSurface d(EitherGuard(6, 3, r.dstBits), 1), s(EitherGuard(6, 3, r.srcBits), 2);
    const std::vector<BYTE> before = d.Snapshot();
    ColorKeyBlt(d.get(), 0, 0, 6, 3, s.get(), 0, 0);
    ColorKeyBlt2(d.get(), 0, 0, 6, 3, s.get(), 0, 0, 100);
    EXPECT_EQ(d.Snapshot(), before);
  }
  TestSurface d(EitherGuard(2, 2, 24), 1);
  const std::vector<BYTE> before = d.Snapshot();
  ColorKeyBlt(d.get(), 0, 0, 2, 2, nullptr, 0, 0);
  ColorKeyBlt2(nullptr, 0, 0, 2, 2, d.get(), 0, 0, 10);
  EXPECT_EQ(d.Snapshot(), before);
}

}  // namespace
