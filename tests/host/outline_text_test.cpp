// Text through qx_utility.dll with a real Japanese TrueType font: the DLL is
// loaded by name and draws into one of its own DIB sections.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"

namespace {

using qxtest::CaseFolder;

// SetUp finds the exports and makes the font, NewSurface hands out sections, and TearDown releases
// them all, so tests never free a surface themselves.
class TextHost : public testing::Test {
 protected:
  void SetUp() override {
    // The byte pairs in kText are single characters only in code page 932; under another ANSI code
    // page they could be split differently.
    ASSERT_EQ(GetACP(), 932u) << "the test launcher sets the ANSI code page to 932";
    ASSERT_NE(qxhost::Dll(), nullptr);
    buffer_ = QX_PROC(BufferDIBSection);
    delete_ = QX_PROC(DeleteBitmapData);
    outlineBlt_ = QX_PROC(OutlineBlt);
    drawText_ = QX_PROC(DrawOutlineText);
    drawText2_ = QX_PROC(DrawOutlineText2);
    // A negative height asks for a 16-pixel em without internal leading, so a line may be taller
    // than 16. The tests therefore take line height from tmHeight.
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                        "VL Gothic");
    ASSERT_NE(font_, nullptr);
  }
  void TearDown() override {
    // Surfaces go before the font because it is still selected into their DCs. TearDown also runs
    // after a failed SetUp; surfaces_ is then empty, so a null delete_ is not called.
    for (DibSurface& s : surfaces_) delete_(&s);
    if (font_ != nullptr) DeleteObject(font_);
  }

  // A black 24-bit DIB section with the font and white text selected.
  DibSurface* NewSurface(int w, int h) {
    surfaces_.emplace_back();
    DibSurface* s = &surfaces_.back();
    memset(s, 0, sizeof *s);
    EXPECT_EQ(buffer_(nullptr, w, h, 24, nullptr, s), 1);
    // A failed creation returns a record whose dc is null, which callers check before drawing.
    if (s->dc == nullptr) return s;
    SelectObject(s->dc, font_);
    SetTextColor(s->dc, RGB(255, 255, 255));
    memset(s->pixels, 0, static_cast<size_t>(Stride(*s)) * h);
    return s;
  }
  // Rows are padded to a multiple of 4 bytes: a width of 3 needs 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes for 9 bytes of pixels.
  static int Stride(const DibSurface& s) { return (s.info->bmiHeader.biWidth * 24 + 31) / 32 * 4; }
  static std::vector<BYTE> Bytes(const DibSurface& s) {
    return std::vector<BYTE>(s.pixels, s.pixels + Stride(s) * s.info->bmiHeader.biHeight);
  }
  // Rows are stored bottom-up, so in a surface 120 high y = 0 is the last row in memory, row 119.
  // Any non-zero channel counts, so the faintest antialiased edge is ink too.
  static bool Ink(const DibSurface& s, int x, int y) {
    const BYTE* p = s.pixels + (s.info->bmiHeader.biHeight - 1 - y) * Stride(s) + 3 * x;
    return p[0] != 0 || p[1] != 0 || p[2] != 0;
  }

  HFONT font_ = nullptr;
  std::deque<DibSurface> surfaces_;  // stable addresses
  decltype(&BufferDIBSection) buffer_ = nullptr;
  decltype(&DeleteBitmapData) delete_ = nullptr;
  decltype(&OutlineBlt) outlineBlt_ = nullptr;
  decltype(&DrawOutlineText) drawText_ = nullptr;
  decltype(&DrawOutlineText2) drawText2_ = nullptr;
};

// "Text 日本語のかな mixed" with its characters, double-byte ones as pairs.
const char kText[] = "Text \x93\xfa\x96\x7b\x8c\xea\x82\xcc\x82\xa9\x82\xc8 mixed";
// These 17 entries must spell out kText exactly and in order, since Layout places them and the
// spacing test counts them. An edit to one needs the same edit to the other.
const std::vector<std::string> kChars = {
    "T",        "e",        "x", "t", " ", "\x93\xfa", "\x96\x7b", "\x8c\xea", "\x82\xcc",
    "\x82\xa9", "\x82\xc8", " ", "m", "i", "x",        "e",        "d"};

// One character's cell: its bytes, its top left corner and its advance width.
struct Placed {
  std::string chars;
  int x, y, width;
};

// Greedy line filling by the font's own extents: a character goes to the next
// line when it would end past `right`.
std::vector<Placed> Layout(HDC dc, const RECT& r, int lineHeight) {
  std::vector<Placed> out;
  int x = r.left, y = r.top;
  for (const std::string& c : kChars) {
    SIZE size;
    GetTextExtentPoint32A(dc, c.data(), static_cast<int>(c.size()), &size);
    // A cell may end exactly at the right edge: with right = 90, a character at x = 80 stays if it
    // is 10 wide and wraps if it is 11. Breaks fall between any two characters, not only at
    // spaces.
    if (x + size.cx > r.right) {
      x = r.left;
      y += lineHeight;
    }
    out.push_back({c, x, y, size.cx});
    x += size.cx;
  }
  return out;
}

TEST_F(TextHost, MixedTextWrapsAtRightWithInkOnlyOnItsLines) {
  constexpr int kW = 160, kH = 120;
  DibSurface* surface = NewSurface(kW, kH);
  ASSERT_NE(surface->dc, nullptr);
  char face[64] = {};
  GetTextFaceA(surface->dc, sizeof face, face);
  // CreateFontA succeeds even when the face is not installed, and GDI then substitutes another.
  // Only the face name read back from the DC shows that the intended font is in use.
  ASSERT_STREQ(face, "VL Gothic");
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(surface->dc, &tm));

  const RECT rect = {6, 5, 90, 110};
  const int height = drawText_(surface, kText, -1, &rect, DT_WORDBREAK);
  const std::vector<Placed> placed = Layout(surface->dc, rect, tm.tmHeight);
  // The last character's line gives the count: if it starts two line heights below rect.top, there
  // are 3 lines.
  const int lines = (placed.back().y - rect.top) / tm.tmHeight + 1;
  ASSERT_GE(lines, 2) << "the rectangle is narrow enough to wrap";
  EXPECT_EQ(height, lines * tm.tmHeight);

  // Every visible character inks its own cell.
  for (const Placed& p : placed) {
    if (p.chars == " ") continue;
    int ink = 0;
    for (int y = p.y; y < p.y + tm.tmHeight; ++y)
      for (int x = p.x; x < p.x + p.width; ++x) ink += Ink(*surface, x, y);
    EXPECT_GT(ink, 3) << "character at " << p.x << "," << p.y;
  }
  // No ink outside the rectangle's used lines (a pixel of overhang allowed
  // sideways).
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // RECT's right edge is exclusive, so the rectangle covers columns 6 to 89; columns 5 and 90
      // are the allowed overhang. Vertically there is no allowance.
      const bool inside =
          y >= rect.top && y < rect.top + height && x >= rect.left - 1 && x <= rect.right;
      if (!inside) {
        EXPECT_FALSE(Ink(*surface, x, y)) << x << "," << y;
      }
    }

  // The same characters drawn one by one at the model's places give the same
  // bytes: the layout advanced by the font's extents, a double-byte character
  // being one character.
  DibSurface* single = NewSurface(kW, kH);
  for (const Placed& p : placed) {
    const BYTE* b = reinterpret_cast<const BYTE*>(p.chars.data());
    // The lead byte goes in the high half, so the pair 93 FA becomes 0x93FA. Reading through BYTE
    // keeps values above 0x7F from being sign-extended.
    const UINT code = p.chars.size() == 2 ? (UINT{b[0]} << 8 | b[1]) : b[0];
    outlineBlt_(single, p.x, p.y, code, GGO_GRAY8_BITMAP, &tm);
  }
  EXPECT_EQ(Bytes(*surface), Bytes(*single));
}

TEST_F(TextHost, SameTextTwiceIsByteIdenticalAndSpacingWidens) {
  constexpr int kW = 280, kH = 40;
  DibSurface* a = NewSurface(kW, kH);
  DibSurface* b = NewSurface(kW, kH);
  DibSurface* wide = NewSurface(kW, kH);
  ASSERT_NE(a->dc, nullptr);
  const RECT rect = {0, 0, kW, kH};
  const int first = drawText2_(a, kText, -1, &rect, 0, 0, 0);
  EXPECT_EQ(drawText2_(b, kText, -1, &rect, 0, 0, 0), first);
  EXPECT_EQ(Bytes(*a), Bytes(*b));

  // With 2 pixels after each character the last inked column moves right by
  // 2 per character before it.
  drawText2_(wide, kText, -1, &rect, 0, 2, 0);
  // Columns are scanned from left to right, so the last assignment is the rightmost inked column;
  // a blank surface gives -1.
  auto lastColumn = [&](const DibSurface& s) {
    int last = -1;
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y)
        if (Ink(s, x, y)) last = x;
    return last;
  };
  // Sixteen characters come before the final "d", so its ink moves by 2 * 16 = 32 pixels; the
  // spacing after "d" itself moves nothing. This needs the whole text on one line in both
  // drawings.
  EXPECT_EQ(lastColumn(*wide), lastColumn(*a) + 2 * (static_cast<int>(kChars.size()) - 1));
}

TEST_F(TextHost, OutlineBltOfRealGlyphs) {
  DibSurface* surface = NewSurface(40, 30);
  ASSERT_NE(surface->dc, nullptr);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(surface->dc, &tm));
  const std::vector<BYTE> blank = Bytes(*surface);
  // The return value tells three outcomes apart: 0 for a glyph without ink, 1 for one drawn, and
  // GDI_ERROR when no glyph can be had.
  EXPECT_EQ(outlineBlt_(surface, 2, 2, ' ', GGO_GRAY8_BITMAP, &tm), 0);  // no ink
  EXPECT_EQ(Bytes(*surface), blank);
  EXPECT_EQ(outlineBlt_(surface, 2, 2, 0x93FA, GGO_GRAY8_BITMAP, &tm), 1);
  // Grey levels: some pixels near white, some between.
  int strong = 0, partial = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // White text on black gives equal channels, so the blue byte alone serves as the grey level.
      const BYTE v = surface->pixels[(29 - y) * Stride(*surface) + 3 * x];
      strong += v >= 192;
      partial += v != 0 && v < 192;
    }
  EXPECT_GT(strong, 10);
  EXPECT_GT(partial, 0);

  // Without a device context nothing can be had.
  DibSurface none = *surface;
  none.dc = nullptr;
  // GDI_ERROR is an unsigned all-ones value; the cast turns it into -1 to match the signed result.
  EXPECT_EQ(outlineBlt_(&none, 2, 2, 'A', GGO_GRAY8_BITMAP, &tm), static_cast<int>(GDI_ERROR));
  const RECT rect = {0, 0, 40, 30};
  EXPECT_EQ(drawText_(&none, kText, -1, &rect, DT_WORDBREAK), 0);
}


// ---- Bad arguments ----

// A 24-bit DIB section of the DLL's own, released when the scope ends.
struct Section {
  // Zeroed first, so the record holds no stray pointers if the section cannot be made.
  DibSurface s{};
  Section(int w = 16, int h = 16) { QX_PROC(BufferDIBSection)(nullptr, w, h, 24, nullptr, &s); }
  ~Section() { QX_PROC(DeleteBitmapData)(&s); }
};

TEST(BadArguments, Text) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"OutlineBlt: null record and metrics, no or invalid DC", [](const CaseFolder&) {
        TEXTMETRICA tm{};
        tm.tmAscent = 12;
        DibSurface empty{};
        EXPECT_EQ(QX_PROC(OutlineBlt)(&empty, 0, 0, 'A', GGO_BITMAP, &tm), GDI_ERROR);
        DibSurface bad{};
        bad.dc = qxtest::kBadDC;
        EXPECT_EQ(QX_PROC(OutlineBlt)(&bad, 0, 0, 'A', GGO_BITMAP, &tm), GDI_ERROR);
        // Calls without an expectation, here and below, only have to return; their results are
        // left open.
        QX_PROC(OutlineBlt)(nullptr, 0, 0, 'A', GGO_BITMAP, &tm);
        QX_PROC(OutlineBlt)(nullptr, 0, 0, 'A', GGO_BITMAP, nullptr);
        Section s;
        QX_PROC(OutlineBlt)(&s.s, 0, 0, 'A', GGO_BITMAP, nullptr);
        QX_PROC(OutlineBlt)(&s.s, 0, 0, 'A', GGO_GRAY8_BITMAP, nullptr);
      }},
      {"DrawOutlineText: null text, record and rect, bad lengths and rects", [](const CaseFolder&) {
        const RECT rect{0, 0, 16, 16};
        Section s;
        DibSurface empty{};
        EXPECT_EQ(QX_PROC(DrawOutlineText)(&s.s, "ab", -1, nullptr, 0), 0);
        EXPECT_EQ(QX_PROC(DrawOutlineText)(&empty, "ab", -1, &rect, 0), 0);
        QX_PROC(DrawOutlineText)(nullptr, "ab", -1, &rect, 0);
        for (int length : {-1, 0, 5, -7}) {
          QX_PROC(DrawOutlineText)(&s.s, nullptr, length, &rect, DT_WORDBREAK);
          // "ab\ncd" is 5 characters long, so length 5 is replaced by 2 to cover a count that
          // stops before the end of the text.
          QX_PROC(DrawOutlineText)(&s.s, "ab\ncd", length == 5 ? 2 : length, &rect, DT_WORDBREAK);
        }
        // An empty rectangle, one with right left of left, and one reversed in both directions.
        for (const RECT& r : {RECT{0, 0, 0, 0}, RECT{0, 0, -5, 16}, RECT{10, 10, 0, 0}}) {
          QX_PROC(DrawOutlineText)(&s.s, "abc def", -1, &r, DT_WORDBREAK);
          QX_PROC(DrawOutlineText)(&s.s, "abc def", -1, &r, 0);
        }
      }},
      {"DrawOutlineText2: null text, record and rect, negative spacing", [](const CaseFolder&) {
        const RECT rect{0, 0, 16, 16};
        Section s;
        EXPECT_EQ(QX_PROC(DrawOutlineText2)(&s.s, "ab", -1, nullptr, 0, 1, 1), 0);
        QX_PROC(DrawOutlineText2)(nullptr, "ab", -1, &rect, 0, 1, 1);
        QX_PROC(DrawOutlineText2)(&s.s, nullptr, -1, &rect, DT_WORDBREAK, 1, 1);
        for (const RECT& r : {rect, RECT{0, 0, 0, 0}, RECT{0, 0, -5, 16}}) {
          // A spacing of -100 outweighs the width of a character, so the position moves backwards.
          // INT_MIN takes the same sums to the limit of int, where adding any negative value would
          // overflow.
          QX_PROC(DrawOutlineText2)(&s.s, "ab\ncd ef", -1, &r, DT_WORDBREAK, -100, -100);
          QX_PROC(DrawOutlineText2)(&s.s, "ab\ncd ef", -1, &r, DT_WORDBREAK, INT_MIN, INT_MIN);
        }
      }},
  });
}

}  // namespace
