// The layout walk of DrawOutlineText2 without GDI: pen, line breaks and the
// bottom limit over counted multibyte text. Portable core, so the walk can be
// fuzzed natively.
#pragma once
#include <stdint.h>

#include "draw/text_chars.h"

namespace qx {

struct TextBox {
  int left, top, right, bottom;
  bool breaking;  // DT_WORDBREAK: line feeds break lines, and so does `right`
  int charSpacing, lineSpacing;
  int lineHeight;  // the font's tmHeight
};

// What the walk asks of its caller: the size of one character's 1 or 2 bytes
// (text points into the counted bytes), and drawing it at (x, y).
struct TextSink {
  void (*measure)(void* context, const char* text, int bytes, int64_t* width, int64_t* height);
  void (*draw)(void* context, int x, int y, unsigned code);
  void* context;
};

// Lays out text[0 .. length) (every counted byte, NULs included) and returns
// the height used. Never reads text[length] or beyond.
int LayOutText(const uint8_t* text, int length, const TextBox& box, const MultibyteTable& table,
               const TextSink& sink);

}  // namespace qx
