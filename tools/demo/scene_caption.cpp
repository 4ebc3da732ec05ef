// Captions: Japanese and English text drawn with DrawOutlineText2 in the
// 65-level grey glyphs of a VL Gothic font, over a gradient, with wrapping,
// spacing and a drop shadow.
#include <string.h>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

// "日本語と英語の字幕" / "こんにちは、世界" / "文字間と行間" / "影付き" in code page 932.
const char kCaption[] =
    "\x93\xfa\x96\x7b\x8c\xea\x82\xc6\x89\x70\x8c\xea\x82\xcc\x8e\x9a\x96\x8b"
    "\nCaptions in Japanese and English";
// Used by two captions: once with room for the wrapped lines, once in a box that ends at row 40.
const char kGreeting[] =
    "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x81\x41\x90\xa2\x8a\x45"
    " Hello, world: a line that wraps at the right edge of its box.";
// Breaks its line with CR LF where kCaption has a bare LF, so both forms go through
// DrawOutlineText2.
const char kSpacing[] =
    "\x95\xb6\x8e\x9a\x8a\xd4\x82\xc6\x8d\x73\x8a\xd4"
    "\r\nSpacing +2 / +6";
const char kShadow[] =
    "\x89\x65\x95\x74\x82\xab"
    " Shadowed caption";

// Fills a 24-bit surface in blue, green, red byte order. Blue grows downwards, from 90 to 209 at
// height 120, and green grows to the right, from 40 to 99 at width 320.
void Background(DibSurface& s) {
  const BITMAPINFOHEADER& h = s.info->bmiHeader;
  const int stride = DemoHost::BytesPerLineOf(h);
  for (int y = 0; y < h.biHeight; ++y) {
    // y counts from the top of the picture, but a DIB with positive biHeight stores its bottom row
    // first: with height 120, y = 0 is stored row 119.
    BYTE* row = s.pixels + static_cast<size_t>(h.biHeight - 1 - y) * stride;
    for (int x = 0; x < h.biWidth; ++x) {
      row[3 * x + 0] = static_cast<BYTE>(90 + 120 * y / h.biHeight);
      row[3 * x + 1] = static_cast<BYTE>(40 + 60 * x / h.biWidth);
      row[3 * x + 2] = static_cast<BYTE>(30);
    }
  }
}

// The negated height asks GDI for a character height rather than a cell height. The caller owns
// the font and must delete it.
HFONT Font(int height) {
  return CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                     "VL Gothic");
}

}  // namespace

void SceneCaption(DemoHost& host) {
  auto drawText2 = host.Proc<decltype(&DrawOutlineText2)>("DrawOutlineText2");
  host.BeginSheet("captions.png", "Captions with DrawOutlineText2");
  constexpr int kW = 320, kH = 120;
  HFONT small = Font(16), large = Font(24);
  if (small == nullptr || large == nullptr) DemoHost::Fail("CreateFontA failed");

  struct Caption {
    const char* text;
    HFONT font;
    COLORREF color;
    int charSpacing, lineSpacing;
    RECT rect;
    bool shadow;
    const char* label;
  };
  // clang-format off
  const Caption captions[] = {
      {kCaption, large, RGB(255, 255, 255), 0, 0, {12, 12, kW - 12, kH - 8}, false,
       "line feed"},
      {kGreeting, small, RGB(255, 240, 160), 0, 0, {12, 12, 220, kH - 8}, false,
       "wraps at right 220"},
      {kSpacing, large, RGB(160, 255, 200), 2, 6, {12, 12, kW - 12, kH - 8}, false,
       "spacing 2 / 6"},
      {kShadow, large, RGB(255, 255, 255), 0, 0, {12, 40, kW - 12, kH - 8}, true,
       "shadow, then text"},
      {kGreeting, small, RGB(255, 255, 255), 0, 0, {12, 12, 220, 40}, false,
       "stops at bottom 40"},
  };
  // clang-format on
  for (const Caption& c : captions) {
    DibSurface s;
    host.NewSurface(&s, kW, kH);
    Background(s);
    // Font and colour are not arguments of DrawOutlineText2; they are set on the surface's DC
    // before each call.
    HGDIOBJ old = SelectObject(s.dc, c.font);
    // The shadow goes first so that the text covers it. Only a copy of the box moves, from {12,
    // 40, 308, 112} to {14, 42, 310, 114}.
    if (c.shadow) {
      SetTextColor(s.dc, RGB(0, 0, 0));
      RECT offset = c.rect;
      OffsetRect(&offset, 2, 2);
      drawText2(&s, c.text, -1, &offset, DT_WORDBREAK, c.charSpacing, c.lineSpacing);
    }
    SetTextColor(s.dc, c.color);
    const int height =
        drawText2(&s, c.text, -1, &c.rect, DT_WORDBREAK, c.charSpacing, c.lineSpacing);
    // Takes the shared font out of the DC before the surface is freed; GDI cannot properly delete
    // a font that is still selected.
    SelectObject(s.dc, old);
    host.AddFrame(s, std::string(c.label) + ", height " + std::to_string(height));
    host.Free(&s);
  }
  DeleteObject(small);
  DeleteObject(large);
}

}  // namespace demo
