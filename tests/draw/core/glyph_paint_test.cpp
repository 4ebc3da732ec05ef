/*
 * Paints glyph bitmaps onto small patterned surfaces and compares every byte of the snapshot
 * afterwards, so a stray write to padding or a neighbouring pixel fails as surely as a wrong
 * colour. The placement and buffer-length tests take their expected bytes from the glyph model,
 * applied to a snapshot that has to be taken before painting. The other tests compute the bytes by
 * hand, which keeps a mistake shared by model and painter from passing. The return value is
 * checked along with the pixels: true where something is drawn, false where the glyph misses the
 * surface or the input is refused.
 */
#include "draw/glyph_paint.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <algorithm>
#include <vector>

#include "tests/draw/core/glyph_model.h"
#include "tests/support/surface_fixture.h"

namespace {

using glyphtest::Glyph;

// A patterned 24-bit surface, guarded on one side; 7 pixels wide so each row
// has 3 bytes of padding that must never change.
struct Surface {
  qxtest::TestSurface fx;
  qx::SurfaceView view{};
  Surface(int w, int h, int bitCount = 24, uint32_t seed = 5)
      : fx(qxtest::EitherGuard(w, h, bitCount)) {
    // Random contents make an unwanted write show up; on a plain fill it could match what was
    // already there.
    fx.FillRandom(seed);
    // The view must succeed for the 8-bit and 32-bit surfaces too, so that a later refusal comes
    // from PaintGlyph and not from here.
    EXPECT_TRUE(qx::ViewSurface(fx.get(), &view));
  }
  std::vector<uint8_t> Bytes() const { return fx.Snapshot(); }
  void Fill(uint8_t value) { fx.Fill(value); }
};

bool Paint(const Surface& surface, const Glyph& g, const std::vector<uint8_t>& bits, long long left,
           long long top, COLORREF color) {
  // The image only points into bits, which has to outlive the call. The buffer size is passed
  // apart from the width and height, so a test can make the two disagree.
  const qx::GlyphImage image = {bits.data(), bits.size(), g.format, static_cast<uint32_t>(g.width),
                                static_cast<uint32_t>(g.height)};
  return qx::PaintGlyph(surface.view, left, top, image, color);
}

struct Placement {
  const char* name;
  int glyphW, glyphH;
  // Wider than int, so that positions such as 1LL << 40 reach the painter uncut.
  long long left, top;
  // Both the expected return value and whether any byte may change.
  bool drawn;
};

// On a 7 x 6 surface.
const Placement kPlacements[] = {
    {"inside", 5, 4, 1, 1, true},
    {"cut at column -3", 5, 4, -3, 1, true},
    {"cut at row -2", 5, 4, 1, -2, true},
    {"cut up and left", 5, 4, -3, -2, true},
    {"cut past a byte of bits", 13, 3, -9, 0, true},
    {"cut at right and bottom", 5, 4, 4, 4, true},
    {"wider and taller than the surface", 13, 9, -2, -1, true},
    {"last column only", 5, 4, -4, 0, true},
    {"wholly left", 5, 4, -5, 0, false},
    {"wholly above", 5, 4, 0, -4, false},
    {"at the right edge", 5, 4, 7, 0, false},
    {"past the right edge", 5, 4, 8, 0, false},
    {"at the bottom edge", 5, 4, 0, 6, false},
    {"far left", 5, 4, -(1LL << 40), 0, false},
    {"far right", 5, 4, 1LL << 40, 0, false},
    {"int minimum", 5, 4, INT_MIN, INT_MIN, false},
    {"int maximum", 5, 4, INT_MAX, INT_MAX, false},
    {"int minimum column, inside rows", 5, 4, INT_MIN, 1, false},
    {"inside columns, int maximum row", 5, 4, 1, INT_MAX, false},
    {"past the bottom edge", 5, 4, 2, 7, false},
    {"last row only", 5, 4, 2, 5, true},
};

// The edges come in pairs: a 5-wide glyph at column -4 still shows its column 4 in destination
// column 0, and at -5 nothing is left. At column -9 the 1-bit format has to skip one whole byte
// and one more bit of each row.
TEST(PaintGlyph, PlacementsAndFormatsMatchModel) {
  const unsigned formats[] = {glyphtest::kMono, glyphtest::kGray2, glyphtest::kGray4,
                              glyphtest::kGray8};
  const COLORREF color = RGB(250, 17, 120);
  for (unsigned format : formats) {
    for (const Placement& p : kPlacements) {
      SCOPED_TRACE(testing::Message() << p.name << ", format " << format);
      Surface surface(7, 6);
      const Glyph g = glyphtest::PatternGlyph(p.glyphW, p.glyphH, format);
      const std::vector<uint8_t> bits = g.Bits();
      const std::vector<uint8_t> before = surface.Bytes();
      EXPECT_EQ(Paint(surface, g, bits, p.left, p.top, color), p.drawn);
      EXPECT_EQ(surface.Bytes(),
                glyphtest::Expected(before, 7, 6, surface.view.stride, g, p.left, p.top, color));
      if (p.drawn) {
        // Without this a model that drew nothing would agree with a painter that drew nothing.
        EXPECT_NE(surface.Bytes(), before);
      }
    }
  }
}

TEST(PaintGlyph, CutGlyphStartsAtFirstVisibleColumnAndRow) {
  // A single inked pixel at glyph column 3, row 2: cut at (-3, -2) it lands
  // in destination pixel (0, 0) and nowhere else.
  for (unsigned format : {glyphtest::kMono, glyphtest::kGray8}) {
    SCOPED_TRACE(format);
    Surface surface(7, 6);
    surface.Fill(0);
    Glyph g;
    g.width = 5;
    g.height = 4;
    g.format = format;
    g.levels.assign(20, 0);
    // Index 13 of the 20 levels, which run row by row from the top.
    g.levels[2 * 5 + 3] = glyphtest::TopLevel(format);
    EXPECT_TRUE(Paint(surface, g, g.Bits(), -3, -2, RGB(255, 255, 255)));
    const std::vector<uint8_t> bytes = surface.Bytes();
    // Rows are stored bottom up, so the top row of the image is the last of the six: 5 * 24 = byte
    // 120, and the white pixel fills bytes 120 to 122.
    const size_t topRow = static_cast<size_t>(5) * surface.view.stride;  // image row 0
    for (size_t i = 0; i < bytes.size(); ++i)
      EXPECT_EQ(bytes[i], i >= topRow && i < topRow + 3 ? 255 : 0) << "byte " << i;
  }
}

// The expected channels follow under + (colour - under) * level / top, with the division cut
// toward zero. Black at level 32 of 64 over white gives 255 - 127 = 128, and level 1 gives 255 - 3
// = 252.
struct LevelCase {
  const char* name;
  unsigned format;
  int level;
  COLORREF color;
  uint8_t under;  // every channel of the pixel before
  // In the order the bytes lie in a 24-bit pixel, the reverse of the arguments of RGB.
  uint8_t blue, green, red;
};

const LevelCase kLevels[] = {
    {"gray8 32 white over black", glyphtest::kGray8, 32, RGB(255, 255, 255), 0, 127, 127, 127},
    {"gray8 64 white over black", glyphtest::kGray8, 64, RGB(255, 255, 255), 0, 255, 255, 255},
    {"gray8 32 black over white", glyphtest::kGray8, 32, RGB(0, 0, 0), 255, 128, 128, 128},
    {"gray8 1 black over white", glyphtest::kGray8, 1, RGB(0, 0, 0), 255, 252, 252, 252},
    {"gray4 16 is the colour", glyphtest::kGray4, 16, RGB(10, 20, 30), 200, 30, 20, 10},
    {"gray2 1 of 4", glyphtest::kGray2, 1, RGB(200, 100, 0), 100, 75, 100, 125},
    {"mono red", glyphtest::kMono, 1, RGB(255, 0, 0), 77, 0, 0, 255},
};

TEST(PaintGlyph, LevelsGiveExactBytes) {
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.name);
    Surface surface(7, 6);
    surface.Fill(c.under);
    Glyph g;
    g.width = 1;
    g.height = 1;
    g.format = c.format;
    g.levels = {c.level};
    EXPECT_TRUE(Paint(surface, g, g.Bits(), 2, 3, c.color));
    // Row 3 from the top is stored row 2, so the pixel starts at byte 2 * 24 + 6 = 54.
    const uint8_t* p = surface.view.pixels + (6 - 1 - 3) * surface.view.stride + 3 * 2;
    EXPECT_EQ(p[0], c.blue);
    EXPECT_EQ(p[1], c.green);
    EXPECT_EQ(p[2], c.red);
  }
}

TEST(PaintGlyph, DrawsOnlyRowsBothTheBufferAndTheBlackBoxHold) {
  Surface surface(7, 6);
  Glyph g = glyphtest::PatternGlyph(5, 4, glyphtest::kGray8);
  std::vector<uint8_t> bits = g.Bits();
  // Five gray8 columns take 8 bytes with row padding, so four rows are 32 bytes and 17 remain. The
  // odd byte must not bring out part of a third row.
  bits.resize(bits.size() / 2 + 1);  // two whole rows and a byte
  const std::vector<uint8_t> before = surface.Bytes();
  EXPECT_TRUE(Paint(surface, g, bits, 1, 1, RGB(255, 255, 255)));
  // The model gets a glyph of just the two rows that may appear, 5 * 2 = 10 levels.
  Glyph twoRows = g;
  twoRows.height = 2;
  twoRows.levels.resize(10);
  EXPECT_EQ(surface.Bytes(), glyphtest::Expected(before, 7, 6, surface.view.stride, twoRows, 1, 1,
                                                 RGB(255, 255, 255)));

  // A buffer longer than the black box: the inked bytes after it stay unread.
  Surface second(7, 6);
  std::vector<uint8_t> longer = g.Bits();
  // Sixteen bytes at full level would be two more rows. The glyph covers surface rows 1 to 4, so a
  // fifth row would show in row 5.
  longer.resize(longer.size() + 16, 64);
  const std::vector<uint8_t> start = second.Bytes();
  EXPECT_TRUE(Paint(second, g, longer, 1, 1, RGB(255, 255, 255)));
  EXPECT_EQ(second.Bytes(),
            glyphtest::Expected(start, 7, 6, second.view.stride, g, 1, 1, RGB(255, 255, 255)));
}

TEST(PaintGlyph, RefusesWhatIsNotA24BitBitmapGlyph) {
  struct Refusal {
    const char* name;
    unsigned format;
    int bitCount;
  };
  const Refusal refusals[] = {
      {"outline format", 2, 24},
      {"glyph index flag", 0x80 | glyphtest::kGray8, 24},
      {"metrics only", 0, 24},
      {"8-bit destination", glyphtest::kGray8, 8},
      {"32-bit destination", glyphtest::kGray8, 32},
  };
  // The bits are good gray8 data and the position lies inside the surface, so only the format or
  // the depth can be the cause of a refusal.
  const Glyph g = glyphtest::PatternGlyph(5, 4, glyphtest::kGray8);
  const std::vector<uint8_t> bits = g.Bits();
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    Surface surface(7, 6, r.bitCount);
    const std::vector<uint8_t> before = surface.Bytes();
    // Built here because Paint takes the format from the glyph, and these cases need one that
    // differs from it.
    const qx::GlyphImage image = {bits.data(), bits.size(), r.format, 5, 4};
    EXPECT_FALSE(qx::PaintGlyph(surface.view, 1, 1, image, RGB(255, 255, 255)));
    EXPECT_EQ(surface.Bytes(), before);
  }
}

}  // namespace
