// OutlineBlt against scripted glyphs: the glyph requests it makes, where the
// glyph lands, and what it does when formats or the glyph are refused.
#include <gtest/gtest.h>

#include "qx_utility.h"
#include "tests/draw/win32/scripted_font.h"

namespace {

using fonttest::ScriptedFont;
using fonttest::ScriptedGlyph;
using fonttest::TextSurface;

// Levels stay on the 0..64 scale whatever format a test asks for; ExpectedAfter() rescales them.
// originY is the height of the top row above the baseline, so a negative value puts the whole
// glyph below it.
ScriptedGlyph PatternGlyph(int w, int h, int originX, int originY) {
  ScriptedGlyph g;
  g.shape = glyphtest::PatternGlyph(w, h, glyphtest::kGray8);
  g.originX = originX;
  g.originY = originY;
  g.advance = w + 1;
  return g;
}

// The surface after glyph `code` of the font is painted in `format` with the
// character cell at (x, y).
std::vector<uint8_t> ExpectedAfter(const TextSurface& surface, std::vector<uint8_t> before,
                                   const ScriptedGlyph& g, UINT format, int x, int y, int ascent,
                                   COLORREF color) {
  glyphtest::Glyph shape = g.shape;
  shape.format = format;
  // Brings the 0..64 levels to the scale of the requested format: 47 becomes 47 * 16 / 64 = 11 in
  // format 5 and 2 in format 4. For 1-bit pixels, half coverage and up counts as ink.
  for (int& v : shape.levels)
    v = format == glyphtest::kMono ? v >= 32 : v * glyphtest::TopLevel(format) / 64;
  const BITMAPINFOHEADER& h = surface.s.info->bmiHeader;
  // The baseline is `ascent` below the cell top and the glyph's top row is originY above the
  // baseline. Cell (4, 2) with ascent 8 and origin (1, 7) gives the corner (5, 3). The sums are
  // widened first because the "far away" case, INT_MIN - 5 and INT_MAX + 8, would overflow an int.
  return glyphtest::Expected(std::move(before), h.biWidth, h.biHeight, surface.Stride(), shape,
                             static_cast<long long>(x) + g.originX,
                             static_cast<long long>(y) + ascent - g.originY, color);
}

TEST(OutlineBlt, AsksSizeThenFetchesWithIdentityAndPaintsInTextColour) {
  for (UINT format : {1u, 4u, 5u, 6u}) {
    SCOPED_TRACE(format);
    ScriptedFont font;
    font.color = RGB(200, 40, 90);
    font.glyphs['A'] = PatternGlyph(5, 6, 1, 7);
    TextSurface surface(font, 20, 16);
    const std::vector<uint8_t> before = surface.Bytes();
    EXPECT_EQ(OutlineBlt(&surface.s, 4, 2, 'A', format, &font.tm), 1);
    // Stops the test here if the count is wrong, since the loop below indexes both calls.
    ASSERT_EQ(font.glyphCalls.size(), 2u);
    const size_t size = ScriptedFont::BitsOf(font.glyphs['A'], format).size();
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(font.glyphCalls[i].dc, font.dc);
      EXPECT_EQ(font.glyphCalls[i].code, UINT{'A'});
      EXPECT_EQ(font.glyphCalls[i].format, format);
      EXPECT_TRUE(font.glyphCalls[i].identity);
    }
    // The first request has no buffer and asks for the size alone; the second must offer exactly
    // that many bytes.
    EXPECT_FALSE(font.glyphCalls[0].withBuffer);
    EXPECT_EQ(font.glyphCalls[0].bufferSize, 0u);
    EXPECT_TRUE(font.glyphCalls[1].withBuffer);
    EXPECT_EQ(font.glyphCalls[1].bufferSize, size);
    // The 8 has to match font.tm.tmAscent, which this test leaves at its default.
    EXPECT_EQ(surface.Bytes(),
              ExpectedAfter(surface, before, font.glyphs['A'], format, 4, 2, 8, font.color));
  }
}

// The corner is (x + originX, y + ascent - originY). "top at row -2" is -3 + 8 - 7 = -2; the
// descender case starts at 2 + 8 + 2 = 12, so its last two of six rows fall below a surface 16
// high.
struct PlaceCase {
  const char* name;
  int x, y, ascent, originX, originY;
};

// A 5 x 6 glyph on a 20 x 16 surface.
const PlaceCase kPlaces[] = {
    {"inside", 4, 2, 8, 1, 7},
    {"left edge at column -3", -4, 2, 8, 1, 7},
    {"top at row -2", 4, -3, 8, 1, 7},
    {"descender below the baseline", 4, 2, 8, 0, -2},
    {"cut at the right and bottom", 17, 9, 8, 0, 3},
    {"wholly left", -10, 2, 8, 0, 7},
    {"wholly below", 4, 40, 8, 0, 7},
    {"far away", INT_MIN, INT_MAX, 8, -5, 7},
};

TEST(OutlineBlt, PlacesGlyphByOriginAndAscentAndClips) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.name);
    ScriptedFont font;
    font.tm.tmAscent = c.ascent;
    font.glyphs['g'] = PatternGlyph(5, 6, c.originX, c.originY);
    TextSurface surface(font, 20, 16);
    const std::vector<uint8_t> before = surface.Bytes();
    // The result is not checked here, just the bytes. For a glyph wholly outside, the model
    // returns the surface unchanged, so these cases also show that nothing is written.
    OutlineBlt(&surface.s, c.x, c.y, 'g', GGO_GRAY8_BITMAP, &font.tm);
    EXPECT_EQ(surface.Bytes(), ExpectedAfter(surface, before, font.glyphs['g'], GGO_GRAY8_BITMAP,
                                             c.x, c.y, c.ascent, font.color));
  }
}

TEST(OutlineBlt, ResultAndRequestsWhenFormatsOrGlyphAreRefused) {
  // The result tells three outcomes apart: 1 for a glyph drawn, 0 for nothing painted without a
  // refused request, and GDI_ERROR when the font refuses. A refused size request is retried once
  // in 1-bit format; a refused fetch is not retried.
  struct RefusalCase {
    const char* name;
    UINT format;
    std::set<UINT> refused;
    bool noInk, refuseFetch, otherDc;
    int result;
    // One entry per request, size and fetch alike. {6, 1, 1} is a refused grey size request, then
    // size and fetch in 1-bit; {6, 6} is a size request and a fetch in grey. A glyph without ink
    // stops after its size request, as there is nothing to fetch.
    std::vector<UINT> formatsAsked;  // in order
    bool monoDrawn;
  };
  // GDI_ERROR is an unsigned value with all bits set, so it is cast to compare with the int
  // result, where it reads -1.
  const int kError = static_cast<int>(GDI_ERROR);
  // clang-format off
  const RefusalCase cases[] = {
      {"no grey glyphs: 1-bit drawn", GGO_GRAY8_BITMAP, {GGO_GRAY8_BITMAP}, false, false, false, 1,
       {6, 1, 1}, true},
      {"both formats refused", GGO_GRAY4_BITMAP, {GGO_GRAY4_BITMAP, GGO_BITMAP}, false, false,
       false, kError, {5, 1}, false},
      {"no ink", GGO_GRAY8_BITMAP, {}, true, false, false, 0, {6}, false},
      {"no ink in the 1-bit retry", GGO_GRAY8_BITMAP, {GGO_GRAY8_BITMAP}, true, false, false, 0,
       {6, 1}, false},
      {"fetch refused", GGO_GRAY8_BITMAP, {}, false, true, false, kError, {6, 6}, false},
      {"outline format", GGO_NATIVE, {}, false, false, false, 0, {2, 2}, false},
      {"glyph index flag", GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, {}, false, false, false, 0,
       {0x86, 0x86}, false},
      {"no device context", GGO_GRAY8_BITMAP, {}, false, false, true, kError, {6, 1}, false},
  };
  // clang-format on
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFont font;
    font.glyphs['A'] = PatternGlyph(5, 6, 1, 7);
    font.glyphs['A'].noInk = c.noInk;
    font.refusedFormats = c.refused;
    font.refuseFetch = c.refuseFetch;
    TextSurface surface(font, 20, 16);
    // Cleared after the surface is built. Both size requests still reach the font and are logged,
    // which is why this case expects {6, 1}.
    if (c.otherDc) surface.s.dc = nullptr;
    const std::vector<uint8_t> before = surface.Bytes();
    EXPECT_EQ(OutlineBlt(&surface.s, 4, 2, 'A', c.format, &font.tm), c.result);
    std::vector<UINT> asked;
    for (const fonttest::GlyphCall& call : font.glyphCalls) asked.push_back(call.format);
    EXPECT_EQ(asked, c.formatsAsked);
    // The retry paints 1-bit pixels, so the expected bytes use GGO_BITMAP and not the format of
    // the case.
    if (c.monoDrawn) {
      EXPECT_EQ(surface.Bytes(),
                ExpectedAfter(surface, before, font.glyphs['A'], GGO_BITMAP, 4, 2, 8, font.color));
    } else {
      EXPECT_EQ(surface.Bytes(), before);
    }
  }
}

TEST(OutlineBlt, BadDestinationsDrawNothing) {
  ScriptedFont font;
  font.glyphs['A'] = PatternGlyph(5, 6, 1, 7);
  for (int bitCount : {8, 32}) {
    SCOPED_TRACE(bitCount);
    TextSurface surface(font, 20, 16, bitCount);
    const std::vector<uint8_t> before = surface.Bytes();
    // The font has the glyph, but the painter takes 24-bit surfaces alone, so the result is 0 and
    // not GDI_ERROR.
    EXPECT_EQ(OutlineBlt(&surface.s, 4, 2, 'A', GGO_GRAY8_BITMAP, &font.tm), 0);
    EXPECT_EQ(surface.Bytes(), before);
  }
  TextSurface surface(font, 20, 16);
  const std::vector<uint8_t> before = surface.Bytes();
  EXPECT_EQ(OutlineBlt(&surface.s, 4, 2, 'A', GGO_GRAY8_BITMAP, nullptr), 0);
  EXPECT_EQ(surface.Bytes(), before);

  // Has a device context but neither header nor pixels, so the glyph can be requested but there is
  // nowhere to paint it.
  DibSurface empty{};
  empty.dc = font.dc;
  EXPECT_EQ(OutlineBlt(&empty, 4, 2, 'A', GGO_GRAY8_BITMAP, &font.tm), 0);
  // Drops the requests logged so far, so that the final check speaks for the call with a null
  // surface alone.
  font.glyphCalls.clear();
  EXPECT_EQ(OutlineBlt(nullptr, 4, 2, 'A', GGO_GRAY8_BITMAP, &font.tm),
            static_cast<int>(GDI_ERROR));
  EXPECT_TRUE(font.glyphCalls.empty());
}

}  // namespace
