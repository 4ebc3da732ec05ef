// A scripted stand-in for the GDI font services a text call uses: glyph
// bitmaps, metrics, extents and the text colour all come from the test.
#pragma once
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/override.h"
#include "tests/draw/core/glyph_model.h"
#include "tests/support/surface_fixture.h"

namespace fonttest {

// A glyph whose levels are in 65-level units (0..64); the other formats get
// them scaled down, the 1-bit format inks levels of 32 and more.
struct ScriptedGlyph {
  glyphtest::Glyph shape;
  int originX = 0, originY = 0;  // bitmap corner from the character origin, y up
  int advance = 0;               // extent width
  bool noInk = false;
};

struct GlyphCall {
  HDC dc;
  UINT code;
  UINT format;
  DWORD bufferSize;
  bool withBuffer;
  bool identity;
};

class ScriptedFont {
 public:
  HDC dc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x5150));
  TEXTMETRICA tm{};
  COLORREF color = RGB(255, 255, 255);
  std::map<UINT, ScriptedGlyph> glyphs;
  std::set<UINT> refusedFormats;  // answered with GDI_ERROR
  bool refuseFetch = false;       // the request with a buffer fails
  std::vector<GlyphCall> glyphCalls;
  std::vector<std::string> extentCalls;

  ScriptedFont()
      : outline_(qx::gdi.GetGlyphOutlineA, &Outline),
        metrics_(qx::gdi.GetTextMetricsA, &Metrics),
        extent_(qx::gdi.GetTextExtentPoint32A, &Extent),
        color_(qx::gdi.GetTextColor, &Color) {
    current_ = this;
    tm.tmHeight = 10;
    tm.tmAscent = 8;
  }
  ~ScriptedFont() { current_ = nullptr; }

  // The glyph in one format, as the system lays it out.
  static std::vector<uint8_t> BitsOf(const ScriptedGlyph& g, UINT format) {
    glyphtest::Glyph shape = g.shape;
    shape.format = format;
    for (int& v : shape.levels)
      v = format == glyphtest::kMono ? v >= 32 : v * glyphtest::TopLevel(format) / 64;
    return shape.Bits();
  }

 private:
  static DWORD WINAPI Outline(HDC dc, UINT code, UINT format, LPGLYPHMETRICS gm, DWORD size,
                              LPVOID buffer, const MAT2* m) {
    ScriptedFont& f = *current_;
    const bool identity = m != nullptr && m->eM11.value == 1 && m->eM11.fract == 0 &&
                          m->eM22.value == 1 && m->eM22.fract == 0 && m->eM12.value == 0 &&
                          m->eM12.fract == 0 && m->eM21.value == 0 && m->eM21.fract == 0;
    f.glyphCalls.push_back({dc, code, format, size, buffer != nullptr, identity});
    if (dc != f.dc || f.refusedFormats.count(format) != 0) return GDI_ERROR;
    auto it = f.glyphs.find(code);
    if (it == f.glyphs.end()) return GDI_ERROR;
    const ScriptedGlyph& g = it->second;
    *gm = GLYPHMETRICS{};
    gm->gmBlackBoxX = static_cast<UINT>(g.shape.width);
    gm->gmBlackBoxY = static_cast<UINT>(g.shape.height);
    gm->gmptGlyphOrigin.x = g.originX;
    gm->gmptGlyphOrigin.y = g.originY;
    gm->gmCellIncX = static_cast<short>(g.advance);
    if (g.noInk) return 0;
    const UINT base = format & ~static_cast<UINT>(GGO_GLYPH_INDEX);
    std::vector<uint8_t> bits;
    if (base == glyphtest::kMono || (base >= glyphtest::kGray2 && base <= glyphtest::kGray8))
      bits = BitsOf(g, base);
    else
      bits.assign(32, 0xFF);  // an outline or other record: bytes that must not be painted
    if (buffer == nullptr) return static_cast<DWORD>(bits.size());
    if (f.refuseFetch || size < bits.size()) return GDI_ERROR;
    memcpy(buffer, bits.data(), bits.size());
    return static_cast<DWORD>(bits.size());
  }
  static BOOL WINAPI Metrics(HDC dc, LPTEXTMETRICA tm) {
    if (dc != current_->dc) return FALSE;
    *tm = current_->tm;
    return TRUE;
  }
  static BOOL WINAPI Extent(HDC dc, LPCSTR text, int count, LPSIZE size) {
    ScriptedFont& f = *current_;
    f.extentCalls.emplace_back(text, static_cast<size_t>(count));
    if (dc != f.dc) return FALSE;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(text);
    const UINT code = count == 2 ? (UINT{b[0]} << 8 | b[1]) : b[0];
    auto it = f.glyphs.find(code);
    size->cx = it != f.glyphs.end() ? it->second.advance : 0;
    size->cy = f.tm.tmHeight;
    return TRUE;
  }
  static COLORREF WINAPI Color(HDC dc) {
    return dc == current_->dc ? current_->color : CLR_INVALID;
  }

  static inline ScriptedFont* current_ = nullptr;
  qx::ScopedOverride<decltype(qx::GdiApi::GetGlyphOutlineA)> outline_;
  qx::ScopedOverride<decltype(qx::GdiApi::GetTextMetricsA)> metrics_;
  qx::ScopedOverride<decltype(qx::GdiApi::GetTextExtentPoint32A)> extent_;
  qx::ScopedOverride<decltype(qx::GdiApi::GetTextColor)> color_;
};

// A patterned surface, guarded on one side, that the scripted font's calls
// accept as its dc.
struct TextSurface {
  qxtest::TestSurface fx;
  DibSurface& s;
  TextSurface(const ScriptedFont& font, int w, int h, int bitCount = 24, uint32_t seed = 3)
      : fx(qxtest::EitherGuard(w, h, bitCount)), s(*fx.get()) {
    fx.FillRandom(seed);
    s.dc = font.dc;
  }
  int Stride() const { return fx.Stride(); }
  std::vector<uint8_t> Bytes() const { return fx.Snapshot(); }
  void Fill(uint8_t v) { fx.Fill(v); }
};

}  // namespace fonttest
