// Worked values and edge cases of the blends and mask transitions, on small
// surfaces filled with known bytes.
#include <limits.h>

#include "tests/support/blend_model.h"

namespace {

using qxtest::Surface;

// The tests draw from one generator with a fixed seed, so the bytes a test gets depend on which
// tests ran before it in the same process. Expected values must therefore come from snapshots or
// from filled bytes, not from particular random numbers.
std::mt19937& Rng() {
  static std::mt19937 rng(7);
  return rng;
}

// Every pixel (or every byte of an 8-bit surface) set to the same bytes.
void Fill(Surface& s, uint8_t b, uint8_t g, uint8_t r) {
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      uint8_t* p = s.At(x, y);
      p[0] = b;
      // Below 24 bits only the first byte is written and g and r are ignored, so an 8-bit surface
      // gets index b in each pixel.
      if (s.bits() >= 24) {
        p[1] = g;
        p[2] = r;
      }
    }
}

// Picks the path for the calls in its scope. The destructor sets 1 rather than the earlier
// setting, so an inner guard ending first would leave an outer PathGuard(false) with MMX on. Each
// loop pass below makes its own guard.
struct PathGuard {
  explicit PathGuard(bool mmx) { SetUsageMMX(mmx ? 1 : 0); }
  ~PathGuard() { SetUsageMMX(1); }
};

// Needs a surface of at least 24 bits, as it reads three bytes. The arguments go in memory order,
// blue first, the reverse of RGB().
void ExpectPixel(Surface& s, int x, int y, int b, int g, int r) {
  const uint8_t* p = s.At(x, y);
  EXPECT_EQ(p[0], b) << "blue at " << x << "," << y;
  EXPECT_EQ(p[1], g) << "green at " << x << "," << y;
  EXPECT_EQ(p[2], r) << "red at " << x << "," << y;
}

// ---- AlphaBlendBlt ---------------------------------------------------------

TEST(AlphaBlendBlt, WorkedValues) {
  struct Case {
    bool mmx;
    int alpha, first, second, expected;
  };
  // The paths part at alpha 255: plain gives 0 + 255 * 255 / 256 = 254, while mmx reaches the
  // second image in full. The two cases at 128 run both ways between 10 and 201. The exact mean is
  // 105.5 and both give 105, so a falling difference is rounded down too, not toward the first
  // image.
  const Case cases[] = {
      {true, 0, 37, 200, 37},    {false, 0, 37, 200, 37},   {true, 256, 37, 200, 200},
      {false, 256, 37, 200, 200}, {true, 255, 0, 255, 255},  {false, 255, 0, 255, 254},
      {false, 255, 255, 0, 0},   {true, 128, 10, 201, 105}, {false, 128, 10, 201, 105},
      {true, 128, 201, 10, 105}, {false, 128, 201, 10, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.mmx ? "mmx" : "plain") << " alpha " << c.alpha << " "
                                    << c.first << "->" << c.second);
    // Width 5: one group of four and one single pixel on the MMX path.
    Surface dst(5, 2, 24, Rng()), a(5, 2, 24, Rng()), b(5, 2, 24, Rng());
    // dst keeps its random bytes, so a pixel the blend skipped would most likely differ from the
    // expected value.
    Fill(a, static_cast<uint8_t>(c.first), static_cast<uint8_t>(c.first), static_cast<uint8_t>(c.first));
    Fill(b, static_cast<uint8_t>(c.second), static_cast<uint8_t>(c.second), static_cast<uint8_t>(c.second));
    PathGuard path(c.mmx);
    AlphaBlendBlt(dst.get(), 0, 0, 5, 2, a.get(), 0, 0, b.get(), 0, 0, c.alpha);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) ExpectPixel(dst, x, y, c.expected, c.expected, c.expected);
  }
}

TEST(AlphaBlendBlt, PaletteSourcesUseTheirOwnTablesAndBlackPastTheEnd) {
  for (bool mmx : {true, false}) {
    PathGuard path(mmx);
    Surface dst(3, 1, 24, Rng());
    Surface a(3, 1, 8, Rng(), 2), b(3, 1, 8, Rng(), 256);
    // RGBQUAD holds blue, green, red and a reserved byte. The reserved bytes 99 and 7 are set to
    // show that they have no effect on the result.
    a.get()->info->bmiColors[1] = RGBQUAD{10, 20, 30, 99};
    b.get()->info->bmiColors[1] = RGBQUAD{110, 120, 130, 7};
    b.get()->info->bmiColors[9] = RGBQUAD{200, 100, 50, 0};
    a.At(0, 0)[0] = 1, a.At(1, 0)[0] = 9, a.At(2, 0)[0] = 255;  // 9 and 255: past a's 2 entries
    b.At(0, 0)[0] = 1, b.At(1, 0)[0] = 9, b.At(2, 0)[0] = 1;
    AlphaBlendBlt(dst.get(), 0, 0, 3, 1, a.get(), 0, 0, b.get(), 0, 0, 128);
    // Alpha 128 takes the mean of both colours. Pixel 0 mixes two real entries: (10 + 110) / 2 =
    // 60. Pixels 1 and 2 have black on a's side, so they get half of b's entry: 200 / 2 = 100 and
    // 110 / 2 = 55.
    ExpectPixel(dst, 0, 0, 60, 70, 80);
    ExpectPixel(dst, 1, 0, 100, 50, 25);
    ExpectPixel(dst, 2, 0, 55, 60, 65);
  }
}

// ---- FillAlpha ---------------------------------------------------------------

TEST(FillAlpha, WorkedValues) {
  struct Case {
    int alpha;
    COLORREF colour;
    int b, g, r;  // from a surface of blue 100, green 150, red 200
  };
  // With weight 128 and RGB(0, 255, 1), blue goes 100 to 1 and gives 50.5, so 50; green goes 150
  // to 255 and gives 202.5, so 202; red goes 200 to 0 and gives 100. Weight 1 toward white adds
  // less than one step, so nothing changes. 65536 + 128 has 128 in its low 16 bits: the limit must
  // be applied before the weight is narrowed to a word, or this case would come out half blended.
  const Case cases[] = {
      {256, RGB(255, 0, 0), 0, 0, 255},
      {0, RGB(255, 0, 0), 100, 150, 200},
      {128, RGB(0, 255, 1), 50, 202, 100},
      {1, RGB(255, 255, 255), 100, 150, 200},
      // Past either end the weight is held at 0 or 256 on both paths.
      {300, RGB(255, 0, 0), 0, 0, 255},
      {65536 + 128, RGB(255, 0, 0), 0, 0, 255},
      {-5, RGB(255, 0, 0), 100, 150, 200},
      {INT_MIN, RGB(255, 0, 0), 100, 150, 200},
  };
  for (const Case& c : cases)
    for (bool mmx : {true, false}) {
      SCOPED_TRACE(testing::Message() << (mmx ? "mmx" : "plain") << " alpha " << c.alpha);
      Surface dst(7, 3, 24, Rng());
      Fill(dst, 100, 150, 200);
      PathGuard path(mmx);
      FillAlpha(dst.get(), 0, 0, 7, 3, c.colour, c.alpha);
      for (int x = 0; x < 7; ++x) ExpectPixel(dst, x, 1, c.b, c.g, c.r);
    }
}

// ---- AddColorValue -----------------------------------------------------------

TEST(AddColorValue, SaturatesAndUsesTheLowByte) {
  struct Case {
    int before, value, after;
  };
  // 300 has the low byte 44, so 10 becomes 54. -1 has the low byte 255 and saturates instead of
  // darkening, and 256 has the low byte 0 and changes nothing.
  const Case cases[] = {{10, 300, 54}, {250, 10, 255}, {255, 10, 255}, {255, 0, 255},
                        {0, 255, 255}, {100, -1, 255}, {100, 256, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.value);
    Surface s(2, 1, 24, Rng());
    Fill(s, static_cast<uint8_t>(c.before), static_cast<uint8_t>(c.before), static_cast<uint8_t>(c.before));
    // The width argument counts bytes, not pixels: 6 bytes are the two pixels of this row.
    AddColorValue(s.get(), 0, 0, 6, 1, c.value);
    ExpectPixel(s, 0, 0, c.after, c.after, c.after);
    ExpectPixel(s, 1, 0, c.after, c.after, c.after);
  }
}

TEST(AddColorValue, CountsBytesAndGoesBottomUp) {
  // 3 x 3 surface (stride 12); 6 bytes from (1, 0) on 2 rows: pixels 1 and 2
  // of image rows 0 and 1.
  Surface s(3, 3, 24, Rng());
  Fill(s, 0, 0, 0);
  // The snapshot holds the row padding as well, so the comparison also catches a run that goes on
  // past byte 8 of a row into its three padding bytes.
  const std::vector<uint8_t> before = s.Bytes();
  AddColorValue(s.get(), 1, 0, 6, 2, 5);
  std::vector<uint8_t> expected = before;
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 6; ++i) expected[s.Offset(1, y) + i] = 5;
  qxtest::ExpectBytes(expected, s, "AddColorValue");
}

// Image row y starts at byte 12 * (2 - y), and a run is accepted when all its bytes lie within 0
// to 35, even if it crosses row ends. From (3, 0) the start is 24 + 9 = 33, so 3 bytes just fit
// and 4 do not. From (-1, 2) it is -3. INT_MAX and INT_MIN check that the range test itself
// survives values whose sums or products pass 32 bits.
TEST(AddColorValue, RefusesRunsOutsideThePixelRows) {
  struct Case {
    const char* name;
    int x, y, count, rows;
    bool draws;
  };
  // 4 x 3 surface: stride 12, 36 bytes.
  const Case cases[] = {
      {"whole buffer as one run", 0, 2, 36, 1, true},
      {"last byte", 3, 0, 3, 1, true},
      {"one byte past the top row", 3, 0, 4, 1, false},
      {"rows above the image", 0, -1, 3, 2, false},
      {"rows below the image", 0, 2, 3, 2, false},
      {"negative x before the buffer", -1, 2, 3, 1, false},
      {"zero rows", 0, 0, 3, 0, false},
      {"negative count", 0, 0, -3, 1, false},
      {"huge count", 0, 0, INT_MAX, 1, false},
      {"huge y", 0, INT_MIN, 3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface s(4, 3, 24, Rng());
    Fill(s, 1, 1, 1);
    AddColorValue(s.get(), c.x, c.y, c.count, c.rows, 1);
    const std::vector<uint8_t> after = s.Bytes();
    // All bytes start at 1 and a width of 4 leaves no padding, so a 2 anywhere means that the call
    // wrote something.
    const bool changed = std::count(after.begin(), after.end(), 2) > 0;
    EXPECT_EQ(changed, c.draws);
  }
  AddColorValue(nullptr, 0, 0, 3, 1, 1);  // no surface: nothing to do
}

// ---- MaskAlphaBlt ------------------------------------------------------------

struct MaskCase {
  const char* name;
  bool mmx;
  int width, level;
  uint8_t d, s;
  uint8_t m[3];        // every mask pixel
  uint8_t group[3];    // expected result in the groups of four
  uint8_t single[3];   // expected result in a row's last 1 to 3 pixels
};

TEST(MaskAlphaBlt, WorkedValues) {
  // The plain results fit one rounding at the end: 255 * 255 * 128 / 65536 = 127. The mmx results
  // fit a weight rounded first: 255 * 128 / 256 = 127, then 255 * 127 / 256 = 126. A group with
  // full weights is copied, giving 255, where single pixels get 254. The pure blue mask shows that
  // plain weighs all channels by the first mask byte, while mmx weighs each channel by its own.
  const MaskCase cases[] = {
      {"plain rising", false, 8, 256, 0, 255, {255, 255, 255}, {254, 254, 254}, {254, 254, 254}},
      {"plain falling", false, 8, 256, 255, 0, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}},
      {"mmx full group copies", true, 5, 256, 0, 255, {255, 255, 255}, {255, 255, 255}, {254, 254, 254}},
      {"mmx level 255 as 256", true, 5, 255, 0, 255, {255, 255, 255}, {255, 255, 255}, {254, 254, 254}},
      {"plain level 255", false, 5, 255, 0, 255, {255, 255, 255}, {253, 253, 253}, {253, 253, 253}},
      {"plain level 128", false, 5, 128, 0, 255, {255, 255, 255}, {127, 127, 127}, {127, 127, 127}},
      {"mmx level 128", true, 5, 128, 0, 255, {255, 255, 255}, {126, 126, 126}, {126, 126, 126}},
      {"plain pure blue", false, 4, 256, 0, 200, {255, 0, 0}, {199, 199, 199}, {199, 199, 199}},
      {"mmx pure blue", true, 4, 256, 0, 200, {255, 0, 0}, {199, 0, 0}, {199, 0, 0}},
      {"mmx zero mask", true, 6, 256, 9, 200, {0, 0, 0}, {9, 9, 9}, {9, 9, 9}},
      {"level 0", true, 4, 0, 9, 200, {255, 255, 255}, {9, 9, 9}, {9, 9, 9}},
      {"plain level 0", false, 4, 0, 9, 200, {255, 255, 255}, {9, 9, 9}, {9, 9, 9}},
      // Past either end the level is held at 256 or draws nothing.
      {"plain level 300", false, 5, 300, 0, 255, {255, 255, 255}, {254, 254, 254}, {254, 254, 254}},
      {"mmx level 300", true, 5, 300, 0, 255, {255, 255, 255}, {255, 255, 255}, {254, 254, 254}},
      {"mmx level 65536 + 128", true, 5, 65536 + 128, 0, 255, {128, 128, 128}, {127, 127, 127}, {127, 127, 127}},
      {"plain negative level", false, 4, -1, 9, 200, {255, 255, 255}, {9, 9, 9}, {9, 9, 9}},
      {"mmx negative level", true, 4, INT_MIN, 9, 200, {255, 255, 255}, {9, 9, 9}, {9, 9, 9}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.name);
    Surface dst(c.width, 2, 24, Rng()), src(c.width, 2, 24, Rng()), mask(c.width, 2, 24, Rng());
    Fill(dst, c.d, c.d, c.d);
    Fill(src, c.s, c.s, c.s);
    Fill(mask, c.m[0], c.m[1], c.m[2]);
    PathGuard path(c.mmx);
    MaskAlphaBlt2(dst.get(), 0, 0, c.width, 2, src.get(), 0, 0, mask.get(), 0, 0, c.level);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < c.width; ++x) {
        // Integer division rounds the width down to a multiple of 4: at width 5, columns 0 to 3
        // are compared with group and column 4 with single. At widths 4 and 8 single is not used.
        const uint8_t* e = x < c.width / 4 * 4 ? c.group : c.single;
        ExpectPixel(dst, x, y, e[0], e[1], e[2]);
      }
  }
}

TEST(MaskAlphaBlt, EightBitMaskAlwaysTakesThePlainPath) {
  for (bool mmx : {true, false}) {
    Surface dst(8, 1, 24, Rng()), src(8, 1, 24, Rng()), mask(8, 1, 8, Rng());
    Fill(dst, 0, 0, 0);
    Fill(src, 255, 255, 255);
    // Full weight tells the paths apart: the mmx groups of four would give 255 here, so 254 in all
    // eight pixels shows the plain arithmetic with either setting.
    Fill(mask, 255, 0, 0);
    PathGuard path(mmx);
    MaskAlphaBlt(dst.get(), 0, 0, 8, 1, src.get(), 0, 0, mask.get(), 0, 0);
    for (int x = 0; x < 8; ++x) ExpectPixel(dst, x, 0, 254, 254, 254);
  }
}

TEST(MaskAlphaBlt, NegativeDestinationShiftsSourceAndMask) {
  Surface dst(30, 1, 24, Rng()), src(30, 1, 24, Rng()), mask(30, 1, 8, Rng());
  Fill(mask, 128, 0, 0);
  // Of the 15 columns asked for, -10 to -1 fall off the left side and 0 to 4 remain. The rest of
  // the copy stays as it was, so columns 5 to 29 must not change.
  std::vector<uint8_t> expected = dst.Bytes();
  for (int i = 0; i < 5; ++i)  // destination columns 0..4 take source columns 10..14
    for (int c = 0; c < 3; ++c)
      expected[dst.Offset(i, 0) + c] = qxtest::Mix(expected[dst.Offset(i, 0) + c], src.At(10 + i, 0)[c], 128);
  MaskAlphaBlt(dst.get(), -10, 0, 15, 1, src.get(), 0, 0, mask.get(), 0, 0);
  qxtest::ExpectBytes(expected, dst, "shifted");
}

// A full-width mask of 1, 4 or 16 bits, stepped three bytes a pixel, would be
// read past the end of its rows: such calls draw nothing (the sanitizers watch
// the reads).
TEST(MaskTransitions, NarrowMasksDrawNothing) {
  // In the 16-bit case the rows take 20 bytes and the buffer 60. Nine steps of three bytes from
  // the top image row, which lies last in memory at byte 40, would reach byte 64.
  for (int bits : {1, 4, 16})
    for (bool mmx : {true, false}) {
      SCOPED_TRACE(testing::Message() << bits << "-bit mask, " << (mmx ? "mmx" : "plain"));
      Surface dst(9, 3, 24, Rng()), src(9, 3, 24, Rng()), mask(9, 3, bits, Rng());
      const std::vector<uint8_t> before = dst.Bytes();
      PathGuard path(mmx);
      MaskAlphaBlt(dst.get(), 0, 0, 9, 3, src.get(), 0, 0, mask.get(), 0, 0);
      MaskTimeAlphaBlt(dst.get(), 0, 0, 9, 3, src.get(), 0, 0, src.get(), 0, 0, mask.get(), 0, 0, 300);
      qxtest::ExpectBytes(before, dst, "destination");
    }
}

// Any mask other than 8-bit is stepped three bytes a pixel and weighs by the
// first byte of each step. On a mask of fewer than 24 bits that holds as long
// as the last byte read lies inside the pixel rows, even when the reads of a
// row run on into the next one.
TEST(MaskTransitions, NarrowMasksAreSteppedThreeBytesWhileTheReadsStayInside) {
  struct Case {
    const char* name;
    int bits, maskW, maskH, x, y, w, h;
    bool draws;
  };
  // The last byte read is the first of the last step, at 3 * (w - 1) from the start of the row's
  // run. In the 4-bit case image row 0 starts at byte 32 and column 8 adds 4, so 10 steps end at
  // 32 + 4 + 27 = 63, the last of 64 bytes; 11 steps would need byte 66. In the 1-bit case rows
  // are 16 bytes, and 6 steps end at byte 15.
  const Case cases[] = {
      {"16-bit, 28 bytes of 60-byte rows", 16, 30, 2, 0, 0, 10, 2, true},
      {"16-bit, rows run on into the next", 16, 12, 3, 0, 1, 12, 2, true},
      {"16-bit, top row passes the end", 16, 12, 3, 0, 0, 12, 3, false},
      {"4-bit, last read is the last byte", 4, 64, 2, 8, 0, 10, 2, true},
      {"4-bit, one step too many", 4, 64, 2, 8, 0, 11, 2, false},
      {"1-bit from column 8", 1, 100, 1, 8, 0, 5, 1, true},
      {"1-bit, last read is the last byte", 1, 100, 1, 0, 0, 6, 1, true},
      {"1-bit, one step too many", 1, 100, 1, 0, 0, 7, 1, false},
  };
  for (const Case& c : cases)
    for (bool mmx : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << (mmx ? "mmx" : "plain"));
      Surface mask(c.maskW, c.maskH, c.bits, Rng());
      Surface dst(c.w, c.h, 24, Rng()), a(c.w, c.h, 24, Rng()), b(c.w, c.h, 24, Rng());
      const std::vector<uint8_t> m = mask.Bytes(), before = dst.Bytes(), start = a.Bytes(),
                                 end = b.Bytes();
      // Both expectations start as the untouched destination, so a refused call needs no further
      // work. The plain formulas serve for both settings, since a narrow mask gives one weight per
      // pixel on the mmx setting too.
      std::vector<uint8_t> blended = before, timed = before;
      if (c.draws)
        for (int j = 0; j < c.h; ++j)
          for (int i = 0; i < c.w; ++i) {
            const int weight = m[mask.Offset(c.x, c.y + j) + 3 * i];
            const size_t o = dst.Offset(i, j);
            for (int k = 0; k < 3; ++k) {
              blended[o + k] = qxtest::MaskPlain(before[o + k], start[o + k], weight, 256);
              timed[o + k] = qxtest::TimePlain(start[o + k], end[o + k], weight, 300);
            }
          }
      PathGuard path(mmx);
      MaskAlphaBlt(dst.get(), 0, 0, c.w, c.h, a.get(), 0, 0, mask.get(), c.x, c.y);
      qxtest::ExpectBytes(blended, dst, "MaskAlphaBlt");
      MaskTimeAlphaBlt(dst.get(), 0, 0, c.w, c.h, a.get(), 0, 0, b.get(), 0, 0, mask.get(), c.x,
                       c.y, 300);
      // The second call draws over the first one's output. That does not disturb its expected
      // bytes, because timed is built from the start and end images alone.
      qxtest::ExpectBytes(c.draws ? timed : blended, dst, "MaskTimeAlphaBlt");
    }
}

TEST(MaskTransitions, MissingOrEmptyRecordsDrawNothing) {
  Surface dst(4, 4, 24, Rng()), src(4, 4, 24, Rng());
  DibSurface empty;
  memset(&empty, 0, sizeof empty);
  const std::vector<uint8_t> before = dst.Bytes();
  // The cast gives both list elements the same type; a bare nullptr beside &empty would not let
  // the loop deduce one.
  for (DibSurface* m : {static_cast<DibSurface*>(nullptr), &empty}) {
    MaskAlphaBlt(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, m, 0, 0);
    MaskTimeAlphaBlt(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, src.get(), 0, 0, m, 0, 0, 100);
    AlphaBlendBlt(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, m, 0, 0, 100);
  }
  qxtest::ExpectBytes(before, dst, "destination");
  // There are no pixels to compare here: these two calls pass by returning without touching memory
  // through a null pointer.
  FillAlpha(&empty, 0, 0, 4, 4, 0, 128);
  FillAlpha(nullptr, 0, 0, 4, 4, 0, 128);
}

// ---- MaskTimeAlphaBlt ----------------------------------------------------------

TEST(MaskTimeAlphaBlt, WorkedValues) {
  struct Case {
    const char* name;
    bool mmx;
    int time;
    uint8_t m;
    uint8_t expected;  // start 40, end 240
  };
  // The weight is time minus mask, held at 0 below. At time 256 and mask 255 it is 1, and 40 + 200
  // / 256 stays 40. At 510 it is 255, giving 239. Past the band plain stops at 256 and reaches
  // 240, but mmx stops at 255 and gives 239 until time 511, where even mask 255 has full weight
  // and the end image appears exactly. -40000 lies below the 16-bit range and would wrap to a
  // positive time if it were cut to a word.
  const Case cases[] = {
      {"plain time 0", false, 0, 0, 40},
      {"mmx time 0", true, 0, 0, 40},
      {"plain -32768", false, -32768, 0, 40},
      {"mmx -32768", true, -32768, 0, 40},
      {"mmx below -32768", true, -40000, 0, 40},
      {"plain INT_MIN", false, INT_MIN, 0, 40},
      {"plain 256, mask 0", false, 256, 0, 240},
      {"plain 256, mask 255", false, 256, 255, 40},  // 40 + floor(200 / 256)
      {"plain past its band", false, 400, 0, 240},
      {"mmx past its band", true, 400, 0, 239},
      {"plain 510, mask 255", false, 510, 255, 239},
      {"mmx 510, mask 255", true, 510, 255, 239},
      {"plain 511", false, 511, 255, 240},
      {"mmx 511", true, 511, 255, 240},
      {"mmx INT_MAX", true, INT_MAX, 255, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Surface dst(6, 2, 24, Rng()), a(6, 2, 24, Rng()), b(6, 2, 24, Rng()), mask(6, 2, 24, Rng());
    Fill(a, 40, 40, 40);
    Fill(b, 240, 240, 240);
    Fill(mask, c.m, c.m, c.m);
    PathGuard path(c.mmx);
    MaskTimeAlphaBlt(dst.get(), 0, 0, 6, 2, a.get(), 0, 0, b.get(), 0, 0, mask.get(), 0, 0, c.time);
    for (int x = 0; x < 6; ++x) ExpectPixel(dst, x, 1, c.expected, c.expected, c.expected);
  }
}

TEST(MaskTimeAlphaBlt, WorksInPlaceOnTheStartImage) {
  for (bool mmx : {true, false}) {
    Surface a(11, 3, 24, Rng()), b(11, 3, 24, Rng()), mask(11, 3, 24, Rng());
    mask.PaintMask(Rng());
    // The call overwrites a, so the start bytes must be saved first; the expected values are
    // computed from these copies.
    const std::vector<uint8_t> start = a.Bytes(), end = b.Bytes(), m = mask.Bytes();
    std::vector<uint8_t> expected = start;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 11; ++x)
        for (int c = 0; c < 3; ++c) {
          const size_t o = a.Offset(x, y);
          // On a 24-bit mask the mmx path weighs each channel by its own mask byte, and the plain
          // path weighs all three by the first.
          const int mk = m[mask.Offset(x, y) + (mmx ? c : 0)];
          expected[o + c] = mmx ? qxtest::Mix(start[o + c], end[o + c], qxtest::TimeMmxWeight(mk, 200))
                                : qxtest::TimePlain(start[o + c], end[o + c], mk, 200);
        }
    PathGuard path(mmx);
    MaskTimeAlphaBlt(a.get(), 0, 0, 11, 3, a.get(), 0, 0, b.get(), 0, 0, mask.get(), 0, 0, 200);
    qxtest::ExpectBytes(expected, a, mmx ? "mmx" : "plain");
  }
}

TEST(MaskTimeAlphaBlt, MixedImageDepthsDrawNothing) {
  Surface dst(4, 2, 24, Rng()), a(4, 2, 24, Rng()), b(4, 2, 8, Rng()), mask(4, 2, 8, Rng());
  const std::vector<uint8_t> before = dst.Bytes();
  for (bool mmx : {true, false}) {
    PathGuard path(mmx);
    // Time 600 is past 511, where the end image would show in full whatever the mask holds. The
    // call must still refuse the pair of depths, with the 8-bit image as the end here and as the
    // start in the next call.
    MaskTimeAlphaBlt(dst.get(), 0, 0, 4, 2, a.get(), 0, 0, b.get(), 0, 0, mask.get(), 0, 0, 600);
    MaskTimeAlphaBlt(dst.get(), 0, 0, 4, 2, b.get(), 0, 0, a.get(), 0, 0, mask.get(), 0, 0, 600);
  }
  qxtest::ExpectBytes(before, dst, "destination");
}

}  // namespace
