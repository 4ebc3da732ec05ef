#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/draw/core/guarded_surface.h"

namespace {

using qxtest::Guard;
using qxtest::GuardedSurface;

// d moved toward t by the fraction w / 2^bits, rounded toward minus infinity,
// and kept to a byte.
int Blend(int d, int t, double w, int bits) {
  const double step = floor((t - d) * w / static_cast<double>(1 << bits));
  return (d + static_cast<int>(step)) & 0xFF;
}

// '#' for every pixel that a full-strength white fill changed.
std::vector<std::string> FilledMap(GuardedSurface& s) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.height(); ++y) {
    std::string row;
    for (int x = 0; x < s.width(); ++x) row += s.at(x, y)[0] == 0xFF ? '#' : '.';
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
    GuardedSurface color(c.surfaceW, c.surfaceH);
    ColorEllipse(color.get(), c.x, c.y, c.w, c.h, RGB(255, 255, 255), nullptr, 0, 0, 256);
    EXPECT_EQ(FilledMap(color), c.picture);

    // The image fill decides the same pixels.
    GuardedSurface image(c.surfaceW, c.surfaceH), white(c.surfaceW, c.surfaceH);
    white.Fill(255, 255, 255);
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
    GuardedSurface s(4, 4);
    // Different bytes per channel show that blue comes from bits 16..23.
    s.Fill(static_cast<BYTE>(r.d), static_cast<BYTE>(r.d ^ 0x55), static_cast<BYTE>(r.d ^ 0xAA));
    const int tb = r.t, tg = r.t ^ 0x0F, tr = r.t ^ 0xF0;
    ColorEllipse(s.get(), 0, 0, 4, 4, RGB(tr, tg, tb), nullptr, 0, 0, r.strength);
    const BYTE* p = s.at(1, 1);
    EXPECT_EQ(p[0], Blend(r.d, tb, r.strength, 8));
    EXPECT_EQ(p[1], Blend(r.d ^ 0x55, tg, r.strength, 8));
    EXPECT_EQ(p[2], Blend(r.d ^ 0xAA, tr, r.strength, 8));
    EXPECT_EQ(s.at(0, 0)[0], r.d);  // outside the ellipse
  }
  GuardedSurface s(4, 4);
  ColorEllipse(s.get(), 0, 0, 4, 4, RGB(255, 255, 255), nullptr, 0, 0, 128);
  EXPECT_EQ(s.at(1, 1)[0], 127);
}

// The mask weights by its first byte alone in ColorEllipse and is read at the
// mask box, column for column and row for row.
TEST(ColorEllipse, MaskWeightsByItsFirstByte) {
  for (int strength : {256, 100}) {
    SCOPED_TRACE(strength);
    GuardedSurface dest(4, 4), mask(7, 6);
    dest.Fill(40, 90, 250);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 7; ++x) {
        BYTE* m = mask.at(x, y);
        m[0] = static_cast<BYTE>((x * 37 + y * 71) % 256);
        m[1] = 0;
        m[2] = 0;
      }
    mask.at(3, 3)[0] = 0;    // dest (1, 1): left alone
    mask.at(4, 3)[0] = 255;  // dest (2, 1): neighbours' bytes do not matter here
    mask.at(4, 3)[2] = 0;
    ColorEllipse(dest.get(), 0, 0, 4, 4, RGB(0, 200, 10), mask.get(), 2, 2, strength);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool inside = (y == 1 || y == 2) || (x == 1 || x == 2);
        const int m = mask.at(x + 2, y + 2)[0];
        const BYTE* p = dest.at(x, y);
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
  GuardedSurface source(9, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      for (int k = 0; k < 3; ++k) source.at(x, y)[k] = static_cast<BYTE>(x * 29 + y * 13 + k * 80);
  for (int strength : {256, 77, 0}) {
    SCOPED_TRACE(strength);
    GuardedSurface dest(6, 6);
    dest.Fill(200, 5, 128);
    ImageEllipse(dest.get(), 1, 2, 4, 4, source.get(), 4, 1, nullptr, 0, 0, strength);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const int bx = x - 1, by = y - 2;
        const bool inside = bx >= 0 && bx < 4 && by >= 0 && by < 4 &&
                            (by == 1 || by == 2 || bx == 1 || bx == 2);
        const BYTE* t = source.at(bx + 4, by + 1);
        const BYTE* p = dest.at(x, y);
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
      GuardedSurface dest(4, 4), source(4, 4), mask(8, 4);
      dest.Fill(10, 20, 30);
      source.Fill(250, 150, 50);
      mask.Fill(1, 1, 1);
      // dest (1, 1) reads mask (1, 1); its right neighbour is mask (2, 1).
      BYTE* m = mask.at(1, 1);
      m[0] = r.b0;
      m[1] = r.b1;
      m[2] = r.b2;
      mask.at(2, 1)[0] = r.next;
      ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), 0, 0, mask.get(), 0, 0, strength);
      const BYTE* p = dest.at(1, 1);
      EXPECT_EQ(p[0], r.drawn ? Blend(10, 250, r.b0 * strength, 16) : 10);
      EXPECT_EQ(p[1], r.drawn ? Blend(20, 150, r.b0 * strength, 16) : 20);
      EXPECT_EQ(p[2], r.drawn ? Blend(30, 50, r.b0 * strength, 16) : 30);
    }
  }
}

// The last pixel of a mask buffer has no byte after it; it is admitted on its
// own first and third bytes.
TEST(ImageEllipse, LastMaskPixelOfTheBuffer) {
  GuardedSurface dest(4, 4), source(4, 4), mask(4, 4);  // stride 12: no padding
  dest.Fill(0, 0, 0);
  source.Fill(200, 200, 200);
  mask.Fill(128, 128, 128);
  // Top-down row 1, column 2 of a 4 x 4 box at (-1, -1) maps to the mask's
  // last pixel: top row, last column.
  ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), 0, 0, mask.get(), 1, -1, 256);
  EXPECT_EQ(dest.at(2, 1)[0], 100);
  EXPECT_EQ(mask.at(3, 0) + 3, mask.bytes() + mask.size());
}

// Columns of the source are not cut to its width: a column left of the source
// reads the last pixel of the memory row below, as long as the bytes are in
// the buffer.
TEST(ImageEllipse, SourceColumnsRunIntoTheNeighbouringRow) {
  GuardedSurface dest(4, 4), source(4, 4);
  for (size_t i = 0; i < source.size(); ++i) source.bytes()[i] = static_cast<BYTE>(i + 1);
  ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), -1, 0, nullptr, 0, 0, 256);
  for (int y = 1; y <= 2; ++y) {
    const long memoryRow = 3 - y;
    const long offset = memoryRow * source.stride() - 3;  // column -1
    EXPECT_EQ(dest.at(0, y)[0], source.bytes()[offset]) << "row " << y;
    EXPECT_EQ(dest.at(1, y)[2], source.bytes()[memoryRow * source.stride() + 2]);
  }
  // One row lower in the source, dest (0, 2) maps to column -1 of memory row
  // 0, which starts before the buffer, so that pixel is left alone.
  GuardedSurface low(4, 4), src(4, 4);
  src.Fill(9, 9, 9);
  ImageEllipse(low.get(), 0, 0, 4, 4, src.get(), -1, 1, nullptr, 0, 0, 256);
  EXPECT_EQ(low.at(0, 2)[0], 0);  // reads before the buffer: skipped
  EXPECT_EQ(low.at(1, 2)[0], 9);
}

// With the destination as its own source, pixels already written are read
// again: each column takes the lower memory row of a span pair first.
TEST(ImageEllipse, OwnSourceSeesTheWalkOrder) {
  GuardedSurface s(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) s.at(x, y)[0] = static_cast<BYTE>(10 * y + x);
  ImageEllipse(s.get(), 0, 0, 4, 4, s.get(), 0, 1, nullptr, 0, 0, 256);
  const int want[4][4] = {{0, 31, 32, 3}, {30, 31, 32, 33}, {30, 31, 32, 33}, {30, 31, 32, 33}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, y)[0], want[y][x]) << x << "," << y;
}

// Coordinates and sizes at the ends of the int range draw nothing out of
// place and overflow nothing.
TEST(Ellipse, ExtremeCoordinates) {
  GuardedSurface dest(7, 5), source(8, 3), mask(4, 4);
  mask.Fill(200, 200, 200);
  const int ends[] = {INT32_MIN, INT32_MIN + 1, -1000000, 1000000, INT32_MAX - 1, INT32_MAX};
  for (int a : ends)
    for (int b : {0, 2, a}) {
      ColorEllipse(dest.get(), a, b, 8, 6, 0xFFFFFF, mask.get(), b, a, 256);
      ColorEllipse(dest.get(), b, a, 8, 6, 0xFFFFFF, nullptr, 0, 0, 256);
      ImageEllipse(dest.get(), b, 1, 6, 6, source.get(), a, b, mask.get(), a, a, 256);
      ImageEllipse(dest.get(), 1, b, 6, 6, source.get(), b, a, nullptr, 0, 0, 77);
    }
  for (size_t i = 0; i < dest.size(); ++i) ASSERT_EQ(dest.bytes()[i], 0) << i;
  // A box far larger than the surface is cut to it: the whole surface is filled.
  ColorEllipse(dest.get(), -200000, -200000, 400007, 400005, 0xFFFFFF, nullptr, 0, 0, 256);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(dest.at(x, y)[1], 255) << x << "," << y;
}

TEST(Ellipse, NullAndUnusableSurfacesDrawNothing) {
  GuardedSurface dest(4, 4), source(4, 4);
  source.Fill(7, 7, 7);
  DibSurface empty;
  memset(&empty, 0, sizeof empty);
  ColorEllipse(nullptr, 0, 0, 4, 4, 0xFFFFFF, nullptr, 0, 0, 256);
  ColorEllipse(&empty, 0, 0, 4, 4, 0xFFFFFF, nullptr, 0, 0, 256);
  ColorEllipse(dest.get(), 0, 0, 4, 4, 0xFFFFFF, &empty, 0, 0, 256);
  ImageEllipse(nullptr, 0, 0, 4, 4, source.get(), 0, 0, nullptr, 0, 0, 256);
  ImageEllipse(dest.get(), 0, 0, 4, 4, nullptr, 0, 0, nullptr, 0, 0, 256);
  ImageEllipse(dest.get(), 0, 0, 4, 4, &empty, 0, 0, nullptr, 0, 0, 256);
  ImageEllipse(dest.get(), 0, 0, 4, 4, source.get(), 0, 0, &empty, 0, 0, 256);
  for (size_t i = 0; i < dest.size(); ++i) ASSERT_EQ(dest.bytes()[i], 0) << i;
}

// Boxes all around and past every edge, with the source and mask boxes moved
// past theirs, on buffers that fault right after (or before) their last byte.
TEST(Ellipse, NeverLeavesTheBuffers) {
  const int sizes[] = {1, 3, 4, 5, 8, 13, 40};
  const int spots[] = {-45, -12, -5, -2, 0, 2, 5, 9, 30};
  for (Guard guard : {Guard::kAfter, Guard::kBefore}) {
    GuardedSurface dest(7, 5, guard), source(8, 3, guard), mask(4, 4, guard);
    source.Fill(1, 2, 3);
    mask.Fill(200, 200, 200);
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

}  // namespace
