#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <random>

#include "tests/blit/core/row_tables.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::FirstDifference;
using qxtest::EitherGuard;
using qxtest::TestSurface;

struct ScaleCall {
  int x, y, w, h, sx, sy, sw, sh;
};

// Footprint edge n of `parts` equal parts of `span` pixels, in 1/256 pixel.
int64_t FootprintEdge(int64_t n, int64_t span, int64_t parts) { return 256 * n * span / parts; }
// The first cell a footprint [a, b) takes, and the cell after its last: the
// last partly covered cell counts only when at least half of it is covered.
int64_t FirstCell(int64_t a) { return a / 256; }
int64_t EndCell(int64_t b) { return (b + 128) / 256; }
// The covered length of cell c by [a, b).
int64_t Covered(int64_t c, int64_t a, int64_t b) { return std::min(256 * (c + 1), b) - std::max(256 * c, a); }

// Destination pixel j, i (i counted upward from the rectangle's bottom row)
// is the area-weighted mean of the source cells under its footprint.
void Model(TestSurface& d, TestSurface& s, const ScaleCall& c) {
  for (int i = 0; i < c.h; ++i)
    for (int j = 0; j < c.w; ++j) {
      const int64_t x0 = FootprintEdge(j, c.sw, c.w), x1 = FootprintEdge(j + 1, c.sw, c.w);
      const int64_t y0 = FootprintEdge(i, c.sh, c.h), y1 = FootprintEdge(i + 1, c.sh, c.h);
      int64_t total = 0, sum[3] = {0, 0, 0};
      for (int64_t k = FirstCell(y0); k < EndCell(y1); ++k)
        for (int64_t l = FirstCell(x0); l < EndCell(x1); ++l) {
          const int64_t w = (Covered(l, x0, x1) * Covered(k, y0, y1)) >> 8;
          const BYTE* p = s.Pixel(c.sx + static_cast<int>(l), c.sy + c.sh - 1 - static_cast<int>(k));
          total += w;
          for (int ch = 0; ch < 3; ++ch) sum[ch] += w * p[ch];
        }
      if (total == 0) continue;
      BYTE* out = d.Pixel(c.x + j, c.y + c.h - 1 - i);
      for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<BYTE>(sum[ch] / total);
    }
}

// Once for every table of row loops.
class BilinearBltTables : public qxtest::EveryTable {};

TEST_P(BilinearBltTables, MatchesModelOnRandomRectangles) {
  std::mt19937 rng(4242);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int iter = 0; iter < 400; ++iter) {
    const int dw = pick(1, 23), dh = pick(1, 17), sw = pick(1, 23), sh = pick(1, 17);
    TestSurface d(EitherGuard(dw, dh, 24), 7 + iter), e(EitherGuard(dw, dh, 24), 7 + iter), s(EitherGuard(sw, sh, 24), 900 + iter);
    ScaleCall c;
    c.w = pick(1, dw);
    c.h = pick(1, dh);
    c.x = pick(0, dw - c.w);
    c.y = pick(0, dh - c.h);
    c.sw = pick(1, sw);
    c.sh = pick(1, sh);
    c.sx = pick(0, sw - c.sw);
    c.sy = pick(0, sh - c.sh);
    const std::vector<BYTE> srcBefore = s.Snapshot();
    Model(e, s, c);
    BilinearBlt(d.get(), c.x, c.y, c.w, c.h, s.get(), c.sx, c.sy, c.sw, c.sh);
    SCOPED_TRACE(testing::Message() << "iter " << iter << " dst " << dw << "x" << dh << " rect " << c.x
                                    << "," << c.y << " " << c.w << "x" << c.h << " src " << sw << "x"
                                    << sh << " rect " << c.sx << "," << c.sy << " " << c.sw << "x"
                                    << c.sh);
    ASSERT_EQ(FirstDifference(d.Snapshot(), e.Snapshot()), -1);
    ASSERT_EQ(s.Snapshot(), srcBefore);
  }
}
// Ratios that are not whole, where footprints of one to three pixels a side
// mix (3:2, 4:3, 2:3 and their kin, each axis on its own), on random bytes and
// on bytes near 255, where the sums and so the quotients are largest: the
// bytes of the mmx table's 64-bit loop.
TEST_P(BilinearBltTables, UnevenRatiosGiveTheBytesOfThe64BitLoop) {
  std::mt19937 rng(32);
  const int ratios[][2] = {{3, 2}, {2, 3}, {4, 3}, {3, 4}, {5, 4}, {5, 3}, {7, 5}, {5, 7}, {8, 3}, {1, 1}};
  for (const auto& across : ratios)
    for (const auto& down : ratios) {
      const int sw = 6 * across[0] + static_cast<int>(rng() % 9), sh = 4 * down[0] + static_cast<int>(rng() % 5);
      const int dw = std::max(1, sw * across[1] / across[0]), dh = std::max(1, sh * down[1] / down[0]);
      const int srcStride = 3 * sw + 1, dstStride = 3 * dw + 2;
      for (int fill = 0; fill < 2; ++fill) {
        std::vector<uint8_t> src(static_cast<size_t>(srcStride) * sh);
        for (uint8_t& b : src) b = static_cast<uint8_t>(fill == 0 ? rng() : 255 - rng() % 2);
        std::vector<uint8_t> want(static_cast<size_t>(dstStride) * dh, 7), got = want;
        qx::kMmxLoops.bilinearRows(want.data(), dstStride, dw, dh, src.data(), srcStride, sw, sh);
        Loops().bilinearRows(got.data(), dstStride, dw, dh, src.data(), srcStride, sw, sh);
        ASSERT_EQ(got, want) << sw << "x" << sh << " to " << dw << "x" << dh << ", fill " << fill;
      }
    }
}
QX_EVERY_TABLE(BilinearBltTables);

// One-row scalings, grey pixels: what each destination pixel becomes
// (-1: left as it was, 7 here).
TEST(BilinearBlt, RowTable) {
  struct Row {
    const char* name;
    std::vector<int> src;
    std::vector<int> expected;
  };
  const Row rows[] = {
      {"4 into 2 averages pairs", {10, 21, 200, 255}, {15, 227}},
      {"3 into 2 weighs 256 and 128", {10, 21, 200}, {(2 * 10 + 21) / 3, (21 + 2 * 200) / 3}},
      {"2 into 3", {10, 21}, {10, 10, 21}},
      {"1 into 4 leaves column 0", {77}, {-1, 77, 77, 77}},
      {"2 into 4 repeats", {10, 21}, {10, 10, 21, 21}},
      {"6 into 2 averages threes", {0, 1, 3, 250, 251, 255}, {1, 252}},
      {"same size copies", {9, 200, 3, 4, 5}, {9, 200, 3, 4, 5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const int sw = static_cast<int>(r.src.size()), dw = static_cast<int>(r.expected.size());
    TestSurface d(EitherGuard(dw, 1, 24), 1), s(EitherGuard(sw, 1, 24), 2);
    d.Fill(7);
    for (int i = 0; i < sw; ++i) s.SetPixel(i, 0, r.src[i], r.src[i], r.src[i]);
    BilinearBlt(d.get(), 0, 0, dw, 1, s.get(), 0, 0, sw, 1);
    for (int i = 0; i < dw; ++i)
      for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ(d.Pixel(i, 0)[ch], r.expected[i] < 0 ? 7 : r.expected[i]) << "pixel " << i;
  }
}

// 1 source row into 4 leaves the rectangle's bottom row; the rows are
// counted from the bottom of the destination rectangle, not of the surface.
TEST(BilinearBlt, EnlargingRowsLeavesTheBottomRow) {
  TestSurface d(EitherGuard(1, 6, 24), 1), s(EitherGuard(1, 1, 24), 2);
  d.Fill(7);
  s.SetPixel(0, 0, 90, 91, 92);
  BilinearBlt(d.get(), 0, 1, 1, 4, s.get(), 0, 0, 1, 1);
  for (int y = 0; y < 6; ++y) {
    const bool written = y >= 1 && y <= 3;  // image rows 1..3; row 4 is the rectangle's bottom
    EXPECT_EQ(d.Pixel(0, y)[0], written ? 90 : 7) << "row " << y;
    EXPECT_EQ(d.Pixel(0, y)[2], written ? 92 : 7) << "row " << y;
  }
}

// 10 x 10 copies exactly; 8 x 8 into 2 x 2 averages 4 x 4 blocks.
TEST(BilinearBlt, WholeFactors) {
  TestSurface d(EitherGuard(10, 10, 24), 1), s(EitherGuard(10, 10, 24), 2), expected(EitherGuard(10, 10, 24), 1);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) memcpy(expected.Pixel(x, y), s.Pixel(x, y), 3);
  BilinearBlt(d.get(), 0, 0, 10, 10, s.get(), 0, 0, 10, 10);
  EXPECT_EQ(FirstDifference(d.Snapshot(), expected.Snapshot()), -1);  // the row padding stays too

  TestSurface small(EitherGuard(2, 2, 24), 3);
  BilinearBlt(small.get(), 0, 0, 2, 2, s.get(), 1, 2, 8, 8);
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 2; ++bx)
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) sum += s.Pixel(1 + 4 * bx + x, 2 + 4 * by + y)[ch];
        EXPECT_EQ(small.Pixel(bx, by)[ch], sum / 16) << bx << "," << by << " channel " << ch;
      }
}

// Spans whose 256 x j x span products pass 2^31 still average the right
// pixels (and read nothing outside the source).
TEST(BilinearBlt, LargeSpans) {
  const int sw = 9000, dw = 4500;
  TestSurface d(EitherGuard(dw, 1, 24), 1), s(EitherGuard(sw, 1, 24), 2);
  BilinearBlt(d.get(), 0, 0, dw, 1, s.get(), 0, 0, sw, 1);
  for (int i = 0; i < dw; i += 499)
    for (int ch = 0; ch < 3; ++ch)
      ASSERT_EQ(d.Pixel(i, 0)[ch], (s.Pixel(2 * i, 0)[ch] + s.Pixel(2 * i + 1, 0)[ch]) / 2) << "pixel " << i;
  ASSERT_EQ(d.Pixel(dw - 1, 0)[1], (s.Pixel(sw - 2, 0)[1] + s.Pixel(sw - 1, 0)[1]) / 2);
}

// Rectangles whose bytes reach outside the pixel rows, empty sizes, other
// depths and missing surfaces draw nothing.
// Nothing is clipped: a rectangle that leaves its surface sideways but stays
// within the pixel rows is addressed as it stands, by 3 bytes a column from
// its bottom row, over the row padding and on into the next row.
TEST(BilinearBlt, RectanglesPastTheSidesFollowTheRowAddressing) {
  // Destination 3 x 2: rows of 12 bytes, 9 of pixels and 3 of padding;
  // memory row 0 is image row 1.
  struct Row {
    const char* name;
    int x, y;
    int first;  // the first of the 6 destination bytes written
  };
  const Row rows[] = {
      {"x -1 starts in the padding of the row below", -1, 0, 9},
      {"x 2 runs on into the padding", 2, 1, 6},
      {"x 4 lands on image row 0", 4, 1, 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestSurface d(EitherGuard(3, 2, 24), 1), s(EitherGuard(1, 1, 24), 2);
    s.SetPixel(0, 0, 90, 91, 92);
    std::vector<BYTE> expected = d.Snapshot();
    for (int i = 0; i < 6; ++i) expected[r.first + i] = static_cast<BYTE>(90 + i % 3);
    BilinearBlt(d.get(), r.x, r.y, 2, 1, s.get(), 0, 0, 1, 1);  // 1 into 2 repeats
    EXPECT_EQ(FirstDifference(d.Snapshot(), expected), -1);
  }

  // Source 2 x 2 (rows of 8 bytes), rectangle from column 1 of image row 1
  // (memory row 0), 2 wide: it takes bytes 3 to 8 and copies them.
  TestSurface d(EitherGuard(2, 1, 24), 3), s(EitherGuard(2, 2, 24), 4);
  const std::vector<BYTE> source = s.Snapshot();
  BilinearBlt(d.get(), 0, 0, 2, 1, s.get(), 1, 1, 2, 1);
  const std::vector<BYTE> out = d.Snapshot();
  EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 6),
            std::vector<BYTE>(source.begin() + 3, source.begin() + 9));
}

TEST(BilinearBlt, RefusedCallsDrawNothing) {
  struct Row {
    const char* name;
    int dstBits, srcBits;
    ScaleCall c;
  };
  // Destination 8 x 6, source 5 x 4.
  const Row rows[] = {
      {"8-bit source", 24, 8, {0, 0, 8, 6, 0, 0, 5, 4}},
      {"8-bit destination", 8, 24, {0, 0, 8, 6, 0, 0, 5, 4}},
      {"32-bit source", 24, 32, {0, 0, 8, 6, 0, 0, 5, 4}},
      {"destination x negative at the first row", 24, 24, {-1, 2, 4, 4, 0, 0, 5, 4}},
      {"destination past the right edge", 24, 24, {5, 0, 4, 4, 0, 0, 5, 4}},
      {"destination past the top", 24, 24, {0, -2, 4, 4, 0, 0, 5, 4}},
      {"destination past the bottom", 24, 24, {0, 3, 4, 4, 0, 0, 5, 4}},
      {"source past the right edge", 24, 24, {0, 0, 4, 4, 1, 0, 5, 4}},
      {"source past the bottom", 24, 24, {0, 0, 4, 4, 0, 1, 5, 4}},
      {"source y negative", 24, 24, {0, 0, 4, 4, 0, -1, 5, 4}},
      {"zero width", 24, 24, {0, 0, 0, 4, 0, 0, 5, 4}},
      {"negative height", 24, 24, {0, 0, 4, -4, 0, 0, 5, 4}},
      {"zero source width", 24, 24, {0, 0, 4, 4, 0, 0, 0, 4}},
      {"negative source height", 24, 24, {0, 0, 4, 4, 0, 0, 5, -1}},
      {"huge width", 24, 24, {1, 0, 0x7FFFFFFF, 4, 0, 0, 5, 4}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestSurface d(EitherGuard(8, 6, r.dstBits), 1), s(EitherGuard(5, 4, r.srcBits), 2);
    const std::vector<BYTE> before = d.Snapshot();
    BilinearBlt(d.get(), r.c.x, r.c.y, r.c.w, r.c.h, s.get(), r.c.sx, r.c.sy, r.c.sw, r.c.sh);
    EXPECT_EQ(d.Snapshot(), before);
  }
  TestSurface d(EitherGuard(2, 2, 24), 1);
  BilinearBlt(d.get(), 0, 0, 2, 2, nullptr, 0, 0, 2, 2);
  BilinearBlt(nullptr, 0, 0, 2, 2, d.get(), 0, 0, 2, 2);
}

}  // namespace
