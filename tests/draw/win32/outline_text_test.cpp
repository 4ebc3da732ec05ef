// DrawOutlineText and DrawOutlineText2 against a scripted font whose every
// glyph is one pixel at the character cell's top-left corner, with a level
// that tells the characters apart: the inked pixels show where each
// character went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/draw/win32/scripted_font.h"

namespace {

using fonttest::ScriptedFont;
using fonttest::TextSurface;

constexpr int kW = 64, kH = 48;
// The lead byte is the high half and the trail byte the low half, so the text holds "\x93\xfa".
constexpr UINT kKanji = 0x93FA;  // a double-byte character of code page 932

// Ranges from 3 to 62, so a dot always leaves ink and never reaches the full colour. Codes that
// differ by a multiple of 60 share a level: 'W' (87) and 0x93 (147) both give 30, so a new case
// should not rely on the pixels to tell those two apart.
int LevelOf(UINT code) { return static_cast<int>(code % 60) + 3; }

void AddDot(ScriptedFont& font, UINT code, int advance) {
  fonttest::ScriptedGlyph g;
  g.shape.width = 1;
  g.shape.height = 1;
  g.shape.levels = {LevelOf(code)};
  g.originX = 0;
  // With the origin at the ascent, y + ascent - originY comes to y, so the dot lands on the cell's
  // top row. Metrics must therefore be set before dots are added.
  g.originY = font.tm.tmAscent;
  g.advance = advance;
  font.glyphs[code] = g;
}

void AddDotFont(ScriptedFont& font) {
  AddDot(font, 'a', 5);
  AddDot(font, 'b', 7);
  AddDot(font, 'W', 50);
  AddDot(font, '\n', 3);
  AddDot(font, '\r', 2);
  // The lead byte of kKanji also gets a glyph of its own, for texts that end before the trail
  // byte.
  AddDot(font, 0x93, 4);
  AddDot(font, kKanji, 12);
  AddDot(font, ' ', 4);
  AddDot(font, 0, 6);
  // Must follow AddDot(), which replaces the whole entry and would reset the flag.
  font.glyphs[' '].noInk = true;  // measured, but the glyph request gives size 0
}

struct Draw {
  UINT code;
  int x, y;
};

// White dots over black at the given places, nothing anywhere else.
std::vector<uint8_t> ExpectedDots(const TextSurface& surface, const std::vector<Draw>& draws) {
  // Starts from black, so the surface under test has to be filled with 0 before drawing.
  std::vector<uint8_t> out(static_cast<size_t>(surface.Stride()) * kH, 0);
  for (const Draw& d : draws) {
    // A dot off the surface leaves no pixel but stays in the list, because its glyph is still
    // requested and LayoutTable compares those requests too.
    if (d.x < 0 || d.y < 0 || d.x >= kW || d.y >= kH) continue;
    uint8_t* p = out.data() + static_cast<size_t>(kH - 1 - d.y) * surface.Stride() + 3 * d.x;
    for (int k = 0; k < 3; ++k) p[k] = glyphtest::Toward(0, 255, LevelOf(d.code), 64);
  }
  return out;
}

// `result` is the height of the lines laid out: 10 for the first and 10 + lineSpacing for each
// break after it, so one break with spacing 4 gives 24. A line that would end below rect.bottom is
// neither drawn nor counted, which makes the result 0 if that is the first.
struct LayoutCase {
  const char* name;
  // A std::string, so that a case can hold NULs inside its text.
  std::string text;
  // -1 reads up to the NUL and other negative values act as an empty text. A count from 0 up is
  // taken as it is, NULs included, and may cut a CR LF or a double-byte character in two.
  int length;
  RECT rect;
  UINT format;
  int charSpacing, lineSpacing;
  // In drawing order, since the glyph requests are compared in sequence.
  std::vector<Draw> draws;
  int result;
};

const RECT kRect = {2, 3, 40, 45};
// Turns on both line feeds and wrapping at the right edge; without it CR and LF are drawn as
// glyphs. A character wraps when pen + width + charSpacing passes rect.right. With right 13 and
// spacing 1, the second 'a' starts at 8 and 8 + 5 + 1 = 14, so it wraps. A character breaks the
// line at most once, so 'W', 50 wide, is drawn on the next line even though it does not fit there.
const UINT kBreak = DT_WORDBREAK;

// tmHeight 10; widths a 5, b 7, W 50, LF 3, CR 2, kanji 12, space 4 (no ink), NUL 6.
// clang-format off
const LayoutCase kLayouts[] = {
    {"length 0", "ab", 0, kRect, 0, 0, 0, {}, 10},
    {"empty string", "", -1, kRect, kBreak, 0, 0, {}, 10},
    {"negative length other than -1", "ab", -2, kRect, 0, 0, 0, {}, 10},
    {"one line", "ab", -1, kRect, 0, 0, 0, {{'a', 2, 3}, {'b', 7, 3}}, 10},
    {"line feed, line spacing 4", "a\nb", -1, kRect, kBreak, 0, 4, {{'a', 2, 3}, {'b', 2, 17}}, 24},
    {"CR LF is one break", "a\r\nb", -1, kRect, kBreak, 0, 0, {{'a', 2, 3}, {'b', 2, 13}}, 20},
    {"two line feeds", "a\n\nb", -1, kRect, kBreak, 0, 0, {{'a', 2, 3}, {'b', 2, 23}}, 30},
    {"lone CR is drawn", "a\rb", -1, kRect, kBreak, 0, 0,
     {{'a', 2, 3}, {'\r', 7, 3}, {'b', 9, 3}}, 10},
    {"CR at the last counted byte", "a\r\n", 2, kRect, kBreak, 0, 0,
     {{'a', 2, 3}, {'\r', 7, 3}}, 10},
    {"line feed drawn without breaking", "a\nb", -1, kRect, 0, 0, 0,
     {{'a', 2, 3}, {'\n', 7, 3}, {'b', 10, 3}}, 10},
    {"CR LF drawn without breaking", "a\r\nb", -1, kRect, 0, 0, 0,
     {{'a', 2, 3}, {'\r', 7, 3}, {'\n', 9, 3}, {'b', 12, 3}}, 10},
    {"wraps at right", "aaaa", -1, {2, 3, 16, 45}, kBreak, 0, 0,
     {{'a', 2, 3}, {'a', 7, 3}, {'a', 2, 13}, {'a', 7, 13}}, 20},
    {"ending exactly at right fits", "aaa", -1, {2, 3, 17, 45}, kBreak, 0, 0,
     {{'a', 2, 3}, {'a', 7, 3}, {'a', 12, 3}}, 10},
    {"fits without its spacing", "aa", -1, {2, 3, 13, 45}, kBreak, 0, 0,
     {{'a', 2, 3}, {'a', 7, 3}}, 10},
    {"spacing counted in the break test", "aa", -1, {2, 3, 13, 45}, kBreak, 1, 0,
     {{'a', 2, 3}, {'a', 2, 13}}, 20},
    {"wrap at right adds line spacing", "aaaa", -1, {2, 3, 13, 45}, kBreak, 0, 3,
     {{'a', 2, 3}, {'a', 7, 3}, {'a', 2, 16}, {'a', 7, 16}}, 23},
    {"spacings move pen and lines", "ab\na", -1, kRect, kBreak, 3, 2,
     {{'a', 2, 3}, {'b', 10, 3}, {'a', 2, 15}}, 22},
    {"negative spacings", "ab\na", -1, kRect, kBreak, -1, -2,
     {{'a', 2, 3}, {'b', 6, 3}, {'a', 2, 11}}, 18},
    {"wider than the rectangle leaves an empty line", "W", -1, kRect, kBreak, 0, 0,
     {{'W', 2, 13}}, 20},
    {"one break per character", "aWa", -1, kRect, kBreak, 0, 0,
     {{'a', 2, 3}, {'W', 2, 13}, {'a', 2, 23}}, 30},
    {"past right without breaking", "aaaaaaaaa", -1, {2, 3, 16, 45}, 0, 0, 0,
     {{'a', 2, 3}, {'a', 7, 3}, {'a', 12, 3}, {'a', 17, 3}, {'a', 22, 3}, {'a', 27, 3},
      {'a', 32, 3}, {'a', 37, 3}, {'a', 42, 3}},
     10},
    {"stops before the line past bottom", "a\na\na\na", -1, {2, 3, 40, 32}, kBreak, 0, 0,
     {{'a', 2, 3}, {'a', 2, 13}}, 20},
    {"last line ending at bottom fits", "a\na\na", -1, {2, 3, 40, 33}, kBreak, 0, 0,
     {{'a', 2, 3}, {'a', 2, 13}, {'a', 2, 23}}, 30},
    {"first line past bottom", "ab", -1, {2, 3, 40, 12}, 0, 0, 0, {}, 0},
    {"wrap into bottom", "aaaa", -1, {2, 3, 16, 22}, kBreak, 0, 0, {{'a', 2, 3}, {'a', 7, 3}}, 10},
    {"a glyph without ink still advances the pen", "a b", -1, kRect, 0, 0, 0,
     {{'a', 2, 3}, {'b', 11, 3}}, 10},
    {"double-byte advances once", "\x93\xfa" "a", -1, kRect, 0, 0, 0,
     {{kKanji, 2, 3}, {'a', 14, 3}}, 10},
    {"lead byte at the last counted byte", "a\x93\xfa", 2, kRect, 0, 0, 0,
     {{'a', 2, 3}, {0x93, 7, 3}}, 10},
    {"counted NULs are drawn", std::string("a\0b", 3), 3, kRect, 0, 0, 0,
     {{'a', 2, 3}, {0, 7, 3}, {'b', 13, 3}}, 10},
    {"counted bytes past the NUL", std::string("ab\0\0a", 5), 5, kRect, kBreak, 0, 0,
     {{'a', 2, 3}, {'b', 7, 3}, {0, 14, 3}, {0, 20, 3}, {'a', 26, 3}}, 10},
    {"-1 stops at the NUL", std::string("ab\0a", 4), -1, kRect, 0, 0, 0,
     {{'a', 2, 3}, {'b', 7, 3}}, 10},
    {"starting off the surface", "ab", -1, {-5, 0, 40, 45}, 0, 0, 0,
     {{'a', -5, 0}, {'b', 0, 0}}, 10},
};
// clang-format on

TEST(DrawOutlineText2, LayoutTable) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    // A new font for each case, so glyphCalls holds the requests of this layout alone.
    ScriptedFont font;
    AddDotFont(font);
    TextSurface surface(font, kW, kH);
    surface.Fill(0);
    EXPECT_EQ(DrawOutlineText2(&surface.s, c.text.c_str(), c.length, &c.rect, c.format,
                               c.charSpacing, c.lineSpacing),
              c.result);
    EXPECT_EQ(surface.Bytes(), ExpectedDots(surface, c.draws));
    // Every character drawn is asked for in 65 grey levels.
    std::vector<UINT> asked, expected;
    for (const fonttest::GlyphCall& call : font.glyphCalls) {
      EXPECT_EQ(call.format, UINT{GGO_GRAY8_BITMAP});
      // Fetches alone are counted, as a size request comes before each one. The space has size 0
      // and is never fetched, so it appears neither here nor in the draws of its case.
      if (call.withBuffer) asked.push_back(call.code);
    }
    for (const Draw& d : c.draws) expected.push_back(d.code);
    EXPECT_EQ(asked, expected);
  }
}

TEST(DrawOutlineText, IsTheSecondFormWithoutSpacing) {
  ScriptedFont font;
  AddDotFont(font);
  // The byte comparison at the end needs both surfaces to start out with the same contents.
  TextSurface one(font, kW, kH), two(font, kW, kH);
  const RECT rect = {2, 3, 16, 45};
  const char* text = "ab\r\naaa\x93\xfa";
  const int height = DrawOutlineText(&one.s, text, -1, &rect, DT_WORDBREAK);
  // Four lines of 10: "ab", then "aa" since a third 'a' would end at 17, past 16, then "a" since
  // the kanji would end at 7 + 12 = 19, then the kanji.
  EXPECT_EQ(height, 40);
  EXPECT_EQ(DrawOutlineText2(&two.s, text, -1, &rect, DT_WORDBREAK, 0, 0), height);
  EXPECT_EQ(one.Bytes(), two.Bytes());
}

TEST(DrawOutlineText2, MeasuresEachCharacterOverItsBytes) {
  ScriptedFont font;
  AddDotFont(font);
  TextSurface surface(font, kW, kH);
  const RECT rect = kRect;
  DrawOutlineText2(&surface.s, "a\x93\xfa\n\x93", -1, &rect, DT_WORDBREAK, 0, 0);
  // The line feed breaks the line and is not measured. The last 0x93 has no trail byte before the
  // end of the text, so it is measured as a single byte.
  const std::vector<std::string> expected = {"a", "\x93\xfa", "\x93"};
  EXPECT_EQ(font.extentCalls, expected);
}

TEST(DrawOutlineText2, BadInputDrawsNothingOutsideAndNeverCrashes) {
  ScriptedFont font;
  AddDotFont(font);
  const RECT rect = kRect;

  // No text: as an empty one.
  TextSurface surface(font, kW, kH);
  const std::vector<uint8_t> before = surface.Bytes();
  // Missing text still takes up one line of height 10, even when the length claims 5 bytes,
  // whereas a missing rectangle gives 0.
  EXPECT_EQ(DrawOutlineText2(&surface.s, nullptr, -1, &rect, DT_WORDBREAK, 0, 0), 10);
  EXPECT_EQ(DrawOutlineText2(&surface.s, nullptr, 5, &rect, DT_WORDBREAK, 0, 0), 10);
  EXPECT_EQ(DrawOutlineText2(&surface.s, "ab", -1, nullptr, DT_WORDBREAK, 0, 0), 0);
  EXPECT_EQ(surface.Bytes(), before);

  // No device context: no metrics, no extents, no glyphs.
  surface.s.dc = nullptr;
  EXPECT_EQ(DrawOutlineText2(&surface.s, "ab\nab", -1, &rect, DT_WORDBREAK, 0, 0), 0);
  EXPECT_EQ(surface.Bytes(), before);
  EXPECT_EQ(DrawOutlineText2(nullptr, "ab", -1, &rect, DT_WORDBREAK, 0, 0), 0);

  // A destination that is not 24-bit: laid out, not drawn.
  for (int bitCount : {8, 32}) {
    SCOPED_TRACE(bitCount);
    TextSurface other(font, kW, kH, bitCount);
    const std::vector<uint8_t> start = other.Bytes();
    // Two lines of 10 are still measured and counted, so the height does not show whether anything
    // was drawn.
    EXPECT_EQ(DrawOutlineText2(&other.s, "ab\nab", -1, &rect, DT_WORDBREAK, 0, 0), 20);
    EXPECT_EQ(other.Bytes(), start);
  }
}

}  // namespace
