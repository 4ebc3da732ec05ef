#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "draw/ellipse_fill.h"
#include "qx_utility.h"
#include "tests/blit/core/row_tables.h"
#include "tests/draw/core/ellipse_reference.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::Guarded;
using qxtest::TestSurface;

// d moved toward t by the fraction w / 2^bits, rounded toward minus infinity,
// and kept to a byte.
int Blend(int d, int t, double w, int bits) {
  const double step = floor((t - d) * w / static_cast<double>(1 << bits));
  return (d + static_cast<int>(step)) & 0xFF;
}

// '#' for every pixel that a full-strength white fill changed.
std::vector<std::string> FilledMap(TestSurface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) row += s.Pixel(x, y)[0] == 0xFF ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct ShapeCase {
  const char* name;
  int surfaceW, surfaceH;
  int x, y, w, h;
  std::vector<std::string> picture;  // top-down rows of the whole surface
};

const ShapeCase kShapes[] = {
    {"4x4", 6, 6, 0, 0, 4, 4, {".##...", "####..", "####..", ".##...", "......", "......"}},
    {"5x5 leaves its top row empty", 6, 6, 0, 0, 5, 5,
     {"......", ".###..", "#####.", "#####.", ".###..", "......"}},
    {"3x3", 4, 4, 0, 0, 3, 3, {"....", ".#..", ".#..", "...."}},
    {"2x2", 3, 3, 0, 0, 2, 2, {"...", "...", "..."}},
    {"1x1", 3, 3, 1, 1, 1, 1, {"...", "...", "..."}},
    {"zero height", 4, 2, 0, 1, 4, 0, {"....", "...."}},
    {"negative height", 4, 4, 0, 3, 4, -2, {"....", "....", "....", "...."}},
    {"10x10", 12, 12, 1, 1, 10, 10,
     {"............", "....####....", "...######...", "..########..", ".##########.",
      ".##########.", ".##########.", ".##########.", "..########..", "...######...",
      "....####....", "............"}},
    {"16x8", 16, 8, 0, 0, 16, 8,
     {".....######.....", "..############..", ".##############.", "################",
      "################", ".##############.", "..############..", ".....######....."}},
    {"cut at the left edge", 6, 6, -2, 0, 4, 4,
     {"#.....", "##....", "##....", "#.....", "......", "......"}},
    {"cut at the right edge", 6, 6, 4, 0, 4, 4,
     {".....#", "....##", "....##", ".....#", "......", "......"}},
    {"on the bottom row", 6, 6, 1, 2, 4, 4,
     {"......", "......", "..##..", ".####.", ".####.", "..##.."}},
    {"cut at the top", 6, 6, 0, -2, 4, 4,
     {"####..", ".##...", "......", "......", "......", "......"}},
    // The row base truncates toward zero: 6 - 6.5 gives memory row 0, not -1.
    {"odd box past the bottom", 6, 6, 0, 4, 5, 5,
     {"......", "......", "......", "......", ".###..", "#####."}},
};

TEST(EllipseShape, FilledPixelsOfBoxes) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    TestSurface color(Guarded(c.surfaceW, c.surfaceH));
    ColorEllipse(color.get(), c.x, c.y, c.w, c.h, RGB(255, 255, 255), nullptr, 0, 0, 256);
    EXPECT_EQ(FilledMap(color), c.picture);

    // The image fill decides the same pixels.
    TestSurface image(Guarded(c.surfaceW, c.surfaceH)), white(Guarded(c.surfaceW, c.surfaceH));
    white.FillColor(255, 255, 255);
    ImageEllipse(image.get(), c.x, c.y, c.w, c.h, white.get(), c.x, c.y, nullptr, 0, 0, 256);
    EXPECT_EQ(FilledMap(image), c.picture);
  }
}

TEST(ColorEllipse, BlendsEachByteTowardTheColour) {
  struct Row {
    int strength, d, t;
  } rows[] = {{256, 17, 200}, {128, 0, 255}, {128, 255, 0}, {64, 100, 200},
              {1, 255, 0},   {1, 0, 255},   {0, 30, 220},  {255, 10, 11}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "strength " << r.strength << " d " << r.d << " t " << r.t);
    TestSurface s(Guarded(4, 4));
    // Different bytes per channel show that blue comes from bits 16..23.
    s.FillColor(static_cast<BYTE>(r.d), static_cast<BYTE>(r.d ^ 0x55), static_cast<BYTE>(r.d ^ 0xAA));
    const int tb = r.t, tg = r.t ^ 0x0F, tr = r.t ^ 0xF0;
    ColorEllipse(s.get(), 0, 0, 4, 4, RGB(tr, tg, tb), nullptr, 0, 0, r.strength);
    const BYTE* p = s.Pixel(1, 1);
    EXPECT_EQ(p[0], Blend(r.d, tb, r.strength, 8));
    EXPECT_EQ(p[1], Blend(r.d ^ 0x55, tg, r.strength, 8));
    EXPECT_EQ(p[2], Blend(r.d ^ 0xAA, tr, r.strength, 8));
    EXPECT_EQ(s.Pixel(0, 0)[0], r.d);  // outside the ellipse
  }
  TestSurface s(Guarded(4, 4));
  ColorEllipse(s.get(), 0, 0, 4, 4, RGB(255, 255, 255), nullptr, 0, 0, 128);
  EXPECT_EQ(s.Pixel(1, 1)[0], 127);
}

// The mask weights by its first byte alone in ColorEllipse and is read at the
// mask box, column for column and row for row.
TEST(ColorEllipse, MaskWeightsByItsFirstByte) {
  for (int strength : {256, 100}) {
    SCOPED_TRACE(strength);
    TestSurface dest(Guarded(4, 4)), mask(Guarded(7, 6));
    dest.FillColor(40, 90, 250);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) {
        BYTE* m = mask.Pixel(x, y);
        m[0] = static_cast<BYTE>((x * 37 + y * 71) % 256);
        m[1] = 0;
        m[2] = 0;
      }
    mask.Pixel(3, 3)[0] = 0;    // dest (1, 1): left alone
    mask.Pixel(4, 3)[0] = 255;  // dest (2, 1): neighbours' bytes do not matter here
    mask.Pixel(4, 3)[2] = 0;
    ColorEllipse(dest.get(), 0, 0, 4, 4, RGB(0, 200, 10), mask.get(), 2, 2, strength);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool inside = (y == 1 || y == 2) || (x == 1 || x == 2);
        const int m = mask.Pixel(x + 2, y + 2)[0];
        const BYTE* p = dest.Pixel(x, y);
        SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " m " << m);
        if (!inside || m == 0) {
          EXPECT_EQ(p[0], 40);
          EXPECT_EQ(p[2], 250);
          continue;
        }
        EXPECT_EQ(p[0], Blend(40, 10, m * strength, 16));
        EXPECT_EQ(p[1], Blend(90, 200, m * strength, 16));
        EXPECT_EQ(p[2], Blend(250, 0, m * strength, 16));
      }
  }
}

TEST(ImageEllipse, CopiesOrBlendsTheSourceBox) {
  TestSurface source(Guarded(9, 7));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      for (int k = 0; k < 3; ++k) source.Pixel(x, y)[k] = static_cast<BYTE>(x * 29 + y * 13 + k * 80);
  for (int strength : {256, 77, 0}) {
    SCOPED_TRACE(strength);
    TestSurface dest(Guarded(6, 6));
    dest.FillColor(200, 5, 128);
    ImageEllipse(dest.get(), 1, 2, 4, 4, source.get(), 4, 1, nullptr, 0, 0, strength);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const int bx = x - 1, by = y - 2;
        const bool inside = bx >= 0 && bx < 4 && by >= 0 && by < 4 &&
                            (by == 1 || by == 2 || bx == 1 || bx == 2);
        const BYTE* t = source.Pixel(bx + 4, by + 1);
        const BYTE* p = dest.Pixel(x, y);
        const int d[3] = {200, 5, 128};
        for (int k = 0; k < 3; ++k)
          EXPECT_EQ(p[k], inside ? Blend(d[k], t[k], strength, 8) : d[k])
              << "pixel " << x << "," << y << " byte " << k;
      }
  }
}

// ImageEllipse admits a mask pixel by the bytes at o, o + 2 and o + 3.
TEST(ImageEllipse, MaskTestLooksAtFirstThirdAndNextByte) {
  struct Row {
    const char* name;
    BYTE b0, b1, b2, next;
    bool drawn;
  } rows[] = {
      {"all set", 90, 1, 1, 1, true},     {"second byte 0 is ignored", 90, 0, 1, 1, true},
      {"first byte 0", 0, 9, 9, 9, false}, {"third byte 0", 90, 9, 0, 9, false},
      {"next pixel starts with 0", 90, 9, 9, 0, false},
  };
  for (int strength : {256, 160}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << r.name << " strength " << strength);
      TestSurface dest(Guarded(4, 4)), source(Guarded(4, 4)), mask(Guarded(8, 4));
      dest.FillColor(10, 20, 30);
      source.FillColor(250, 150, 50);
      mask.FillColor(1, 1, 1);
      // dest (1, 1) reads mask (1, 1); its right neighbour is mask (2, 1).
      BYTE* m = mask.Pixel(1, 1);
      m[0] = r.b0;
      m[1] = r.b1;
      m[2] = r.b2;
      mask.Pixel(2, 1)[0] = r.next;
      ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), 0, 0, mask.get(), 0, 0, strength);
      const BYTE* p = dest.Pixel(1, 1);
      EXPECT_EQ(p[0], r.drawn ? Blend(10, 250, r.b0 * strength, 16) : 10);
      EXPECT_EQ(p[1], r.drawn ? Blend(20, 150, r.b0 * strength, 16) : 20);
      EXPECT_EQ(p[2], r.drawn ? Blend(30, 50, r.b0 * strength, 16) : 30);
    }
  }
}

// The last pixel of a mask buffer has no byte after it; it is admitted on its
// own first and third bytes.
TEST(ImageEllipse, LastMaskPixelOfTheBuffer) {
  TestSurface dest(Guarded(4, 4)), source(Guarded(4, 4)), mask(Guarded(4, 4));  // stride 12: no padding
  dest.FillColor(0, 0, 0);
  source.FillColor(200, 200, 200);
  mask.FillColor(128, 128, 128);
  // Top-down row 1, column 2 of a 4 x 4 box at (-1, -1) maps to the mask's
  // last pixel: top row, last column.
  ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), 0, 0, mask.get(), 1, -1, 256);
  EXPECT_EQ(dest.Pixel(2, 1)[0], 100);
  EXPECT_EQ(mask.Pixel(3, 0) + 3, mask.Bytes() + mask.Size());
}

// Columns of the source are not cut to its width: a column left of the source
// reads the last pixel of the memory row below, as long as the bytes are in
// the buffer.
TEST(ImageEllipse, SourceColumnsRunIntoTheNeighbouringRow) {
  TestSurface dest(Guarded(4, 4)), source(Guarded(4, 4));
  for (size_t i = 0; i < source.Size(); ++i) source.Bytes()[i] = static_cast<BYTE>(i + 1);
  ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), -1, 0, nullptr, 0, 0, 256);
  for (int y = 1; y <= 2; ++y) {
    const long memoryRow = 3 - y;
    const long offset = memoryRow * source.Stride() - 3;  // column -1
    EXPECT_EQ(dest.Pixel(0, y)[0], source.Bytes()[offset]) << "row " << y;
    EXPECT_EQ(dest.Pixel(1, y)[2], source.Bytes()[memoryRow * source.Stride() + 2]);
  }
  // One row lower in the source, dest (0, 2) maps to column -1 of memory row
  // 0, which starts before the buffer, so that pixel is left alone.
  TestSurface low(Guarded(4, 4)), src(Guarded(4, 4));
  src.FillColor(9, 9, 9);
  ImageEllipse(low.get(), 0, 0, 4, 4, src.get(), -1, 1, nullptr, 0, 0, 256);
  EXPECT_EQ(low.Pixel(0, 2)[0], 0);  // reads before the buffer: skipped
  EXPECT_EQ(low.Pixel(1, 2)[0], 9);
}

// With the destination as its own source, pixels already written are read
// again: each column takes the lower memory row of a span pair first.
TEST(ImageEllipse, OwnSourceSeesTheWalkOrder) {
  TestSurface s(Guarded(4, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) s.Pixel(x, y)[0] = static_cast<BYTE>(10 * y + x);
  ImageEllipse(s.get(), 0, 0, 4, 4, s.get(), 0, 1, nullptr, 0, 0, 256);
  const int want[4][4] = {{0, 31, 32, 3}, {30, 31, 32, 33}, {30, 31, 32, 33}, {30, 31, 32, 33}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.Pixel(x, y)[0], want[y][x]) << x << "," << y;
}

// Coordinates and sizes at the ends of the int range draw nothing out of
// place and overflow nothing.
TEST(Ellipse, ExtremeCoordinates) {
  TestSurface dest(Guarded(7, 5)), source(Guarded(8, 3)), mask(Guarded(4, 4));
  mask.FillColor(200, 200, 200);
  const int ends[] = {INT32_MIN, INT32_MIN + 1, -1000000, 1000000, INT32_MAX - 1, INT32_MAX};
  for (int a : ends)
    for (int b : {0, 2, a}) {
      ColorEllipse(dest.get(), a, b, 8, 6, 0xFFFFFF, mask.get(), b, a, 256);
      ColorEllipse(dest.get(), b, a, 8, 6, 0xFFFFFF, nullptr, 0, 0, 256);
      ImageEllipse(dest.get(), b, 1, 6, 6, source.get(), a, b, mask.get(), a, a, 256);
      ImageEllipse(dest.get(), 1, b, 6, 6, source.get(), b, a, nullptr, 0, 0, 77);
    }
  for (size_t i = 0; i < dest.Size(); ++i) ASSERT_EQ(dest.Bytes()[i], 0) << i;
  // A box far larger than the surface is cut to it: the whole surface is filled.
  ColorEllipse(dest.get(), -200000, -200000, 400007, 400005, 0xFFFFFF, nullptr, 0, 0, 256);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(dest.Pixel(x, y)[1], 255) << x << "," << y;
}

TEST(Ellipse, NullAndUnusableSurfacesDrawNothing) {
  TestSurface dest(Guarded(4, 4)), source(Guarded(4, 4));
  source.FillColor(7, 7, 7);
  DibSurface empty;
  memset(&empty, 0, sizeof empty);
  ColorEllipse(nullptr, 0, 0, 4, 4, 0xFFFFFF, nullptr, 0, 0, 256);
  ColorEllipse(&empty, 0, 0, 4, 4, 0xFFFFFF, nullptr, 0, 0, 256);
  ColorEllipse(dest.get(), 0, 0, 4, 4, 0xFFFFFF, &empty, 0, 0, 256);
  ImageEllipse(nullptr, 0, 0, 4, 4, source.get(), 0, 0, nullptr, 0, 0, 256);
  ImageEllipse(dest.get(), 0, 0, 4, 4, nullptr, 0, 0, nullptr, 0, 0, 256);
  ImageEllipse(dest.get(), 0, 0, 4, 4, &empty, 0, 0, nullptr, 0, 0, 256);
  ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), 0, 0, &empty, 0, 0, 256);
  for (size_t i = 0; i < dest.Size(); ++i) ASSERT_EQ(dest.Bytes()[i], 0) << i;
}

// Boxes all around and past every edge, with the source and mask boxes moved
// past theirs, on buffers that fault right after (or before) their last byte.
TEST(Ellipse, NeverLeavesTheBuffers) {
  const int sizes[] = {1, 3, 4, 5, 8, 13, 40};
  const int spots[] = {-45, -12, -5, -2, 0, 2, 5, 9, 30};
  for (bool before : {false, true}) {
    TestSurface dest(Guarded(7, 5, before)), source(Guarded(8, 3, before)), mask(Guarded(4, 4, before));
    source.FillColor(1, 2, 3);
    mask.FillColor(200, 200, 200);
    for (int w : sizes)
      for (int h : sizes)
        for (int x : spots)
          for (int y : spots) {
            const int sx = y - x, sy = x / 2;
            ColorEllipse(dest.get(), x, y, w, h, 0x123456, nullptr, 0, 0, 200);
            ColorEllipse(dest.get(), x, y, w, h, 0x123456, mask.get(), sx, sy, 256);
            ImageEllipse(dest.get(), x, y, w, h, source.get(), sx, sy, nullptr, 0, 0, 256);
            ImageEllipse(dest.get(), x, y, w, h, source.get(), sy, sx, mask.get(), y, x, 99);
          }
  }
  // Any stray read or write faults (guard pages) or is reported by the
  // address sanitizer.
}

// The walk stops early only where nothing more can be drawn: boxes around and
// past every edge, flat, tall and far larger than the surface, fill exactly
// the pixels of the walk without early stops.
TEST(EllipseBounds, EarlyStopsDrawTheSamePixels) {
  const int W = 9, H = 7;
  TestSurface dest(Guarded(W, H));
  const int sides[] = {1, 2, 3, 5, 8, 17, 64, 301, 4000};
  const int spots[] = {-4100, -330, -70, -20, -9, -3, 0, 2, 5, 8, 11, 40, 3000};
  for (int w : sides)
    for (int h : sides)
      for (int x : spots)
        for (int y : spots) {
          dest.Fill(0);
          ColorEllipse(dest.get(), x, y, w, h, 0xFFFFFF, nullptr, 0, 0, 256);
          std::set<std::pair<int64_t, int64_t>> got;
          for (int64_t row = 0; row < H; ++row)
            for (int64_t c = 0; c < W; ++c)
              if (dest.Bytes()[row * dest.Stride() + 3 * c] == 0xFF) got.insert({row, c});
          ASSERT_EQ(got, ellipsetest::ReferenceFill(x, y, w, h, W, H)) << x << "," << y << " " << w << "x" << h;
        }
}

struct BoundCase {
  const char* name;
  int x, y, width, height;
  uint64_t maxSteps;
};

// Boxes that used to take seconds to minutes: the walk's steps are bounded
// by what the box can touch, or the box is past the size limit.
TEST(EllipseBounds, ExtremeBoxesTakeFewSteps) {
  const int M = qx::kEllipseMaxSide;
  const BoundCase cases[] = {
      {"whole int range", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0},
      {"flat box past the limit", 0, 0, INT32_MAX, 2, 0},
      {"tall box past the limit", 0, 0, 2, INT32_MAX, 0},
      {"one past the limit", -M / 2, -M / 2, M + 1, M + 1, 0},
      {"wholly left", INT32_MIN, 0, M, M, 0},
      {"wholly below", 0, 100, M, M, 0},
      {"wholly above", 0, -M - 10, M, M, 0},
      {"centred, at the limit", 32 - M / 2, 24 - M / 2, M, M, 200},
      {"left edge grazes the surface", 63, 0, M, 48, 200},
      {"right edge grazes the surface", 1 - M, 0, M, 48, 200},
      // No exact shortcut: the half-width must shrink past the surface, one
      // step per pixel, within the size limit.
      {"flat, centred, at the limit", 32 - M / 2, 20, M, 3, M / 2 + 100},
      {"tall box grazing from above", 0, 47 - M, 64, M, M / 2 + 100},
      {"square box grazing from above", 32 - M / 2, 1 - M, M, M, M + 100},
  };
  TestSurface dest(Guarded(64, 48));
  for (const BoundCase& c : cases) {
    const uint64_t before = qx::EllipseWalkSteps();
    ColorEllipse(dest.get(), c.x, c.y, c.width, c.height, 0xFFFFFF, nullptr, 0, 0, 256);
    ImageEllipse(dest.get(), c.x, c.y, c.width, c.height, dest.get(), 0, 0, nullptr, 0, 0, 256);
    EXPECT_LE(qx::EllipseWalkSteps() - before, 2 * c.maxSteps) << c.name;
  }
  // A box that covers the surface still fills all of it.
  dest.Fill(0);
  ColorEllipse(dest.get(), 32 - M / 2, 24 - M / 2, M, M, 0xFFFFFF, nullptr, 0, 0, 256);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(dest.Pixel(x, y)[2], 0xFF) << x << "," << y;
}

// The span fills against the walk as it always ran, pixel by pixel, on every
// table of row loops: random surfaces and boxes around every edge, spans on
// both sides of the width the table's loops take, strengths in and out of
// range, masks with zero bytes, sources and masks partly outside their
// buffers, and the destination read as its own source or mask.
class EllipseTables : public qxtest::EveryTable {};

TEST_P(EllipseTables, FillsMatchThePixelByPixelWalk) {
  std::mt19937 rng(21);
  auto upTo = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int strengths[] = {0, 1, 128, 255, 256, 257, -3, 1000, 70000, -65536};
  for (int round = 0; round < 320; ++round) {
    const int W = 1 + upTo(160), H = 1 + upTo(24);
    TestSurface dest(qxtest::EitherGuard(W, H)), want(W, H);
    TestSurface source(qxtest::EitherGuard(1 + upTo(170), 1 + upTo(30)));
    TestSurface mask(qxtest::EitherGuard(1 + upTo(170), 1 + upTo(30)));
    dest.FillRandom(round);
    want.Restore(dest.Snapshot());
    source.FillRandom(round + 1000);
    mask.FillRandom(round + 2000);
    for (size_t i = 0; i < mask.Size(); ++i)
      if (upTo(4) == 0) mask.Bytes()[i] = 0;
    const int w = upTo(200), h = upTo(40);
    const int x = upTo(W + w + 4) - w - 2, y = upTo(H + h + 4) - h - 2;
    const int u = upTo(source.Width() + w) - w, v = upTo(source.Height() + h) - h;
    const int strength = round % 3 ? strengths[upTo(10)] : upTo(257);
    const COLORREF colour = rng() & 0xFFFFFF;
    DibSurface* own = dest.get();
    DibSurface* ownWant = want.get();
    // Places of the destination's own pixels read as source or mask: a row
    // lower and a little to the right (the upper row of a pair reads pixels
    // of the lower one that a column-by-column walk has not written yet), a
    // row away and W pixels along, which lies 0 to 3 bytes from the pixel
    // itself in memory, and the pixel itself.
    const int ownAt[4][2] = {{x + 1 + upTo(2), y + 1}, {x + W, y + 1}, {x - W, y - 1}, {x, y}};
    const int* at = ownAt[upTo(4)];
    switch (round % 8) {
      case 0:
        ColorEllipse(dest.get(), x, y, w, h, colour, nullptr, 0, 0, strength);
        ellipsetest::ReferenceColorEllipse(want.get(), x, y, w, h, colour, nullptr, 0, 0, strength);
        break;
      case 1:
        ColorEllipse(dest.get(), x, y, w, h, colour, mask.get(), u, v, strength);
        ellipsetest::ReferenceColorEllipse(want.get(), x, y, w, h, colour, mask.get(), u, v, strength);
        break;
      case 2:
        ImageEllipse(dest.get(), x, y, w, h, source.get(), u, v, nullptr, 0, 0, strength);
        ellipsetest::ReferenceImageEllipse(want.get(), x, y, w, h, source.get(), u, v, nullptr, 0, 0,
                                           strength);
        break;
      case 3:
        ImageEllipse(dest.get(), x, y, w, h, source.get(), u, v, mask.get(), v, u, strength);
        ellipsetest::ReferenceImageEllipse(want.get(), x, y, w, h, source.get(), u, v, mask.get(), v,
                                           u, strength);
        break;
      case 4:
        ImageEllipse(own, x, y, w, h, own, at[0], at[1], nullptr, 0, 0, strength);
        ellipsetest::ReferenceImageEllipse(ownWant, x, y, w, h, ownWant, at[0], at[1], nullptr, 0, 0,
                                           strength);
        break;
      case 5:
        ColorEllipse(own, x, y, w, h, colour, own, at[0], at[1], strength);
        ellipsetest::ReferenceColorEllipse(ownWant, x, y, w, h, colour, ownWant, at[0], at[1],
                                           strength);
        break;
      case 6:
        ImageEllipse(own, x, y, w, h, source.get(), u, v, own, at[0], at[1], strength);
        ellipsetest::ReferenceImageEllipse(ownWant, x, y, w, h, source.get(), u, v, ownWant, at[0],
                                           at[1], strength);
        break;
      default:
        ImageEllipse(own, x, y, w, h, own, at[0], at[1], own, x, y, strength);
        ellipsetest::ReferenceImageEllipse(ownWant, x, y, w, h, ownWant, at[0], at[1], ownWant, x, y,
                                           strength);
        break;
    }
    ASSERT_EQ(dest.Snapshot(), want.Snapshot())
        << "round " << round << ": " << w << "x" << h << " at " << x << "," << y << " on " << W
        << "x" << H << ", strength " << strength;
  }
}

QX_EVERY_TABLE(EllipseTables);

}  // namespace
