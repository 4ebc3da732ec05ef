// DrawOutlineText, DrawOutlineText2: a string of single- and double-byte
// characters laid out left to right and line by line inside a rectangle, each
// character measured by GDI and drawn by OutlineBlt in 65 grey levels.
#include <mbctype.h>
#include <stdint.h>
#include <string.h>

#include "draw/text_chars.h"
#include "platform/gdi.h"
#include "qx_utility.h"

namespace {

bool RuntimeLead(unsigned byte) { return _ismbblead(byte) != 0; }
bool RuntimeTrail(unsigned byte) { return _ismbbtrail(byte) != 0; }

// Pen and line arithmetic wraps like the 32-bit machine's, never traps.
int Add(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int Sub(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

extern "C" int QX_API DrawOutlineText2(DibSurface* dst, const char* text, int length,
                                       const RECT* rect, UINT format, int charSpacing,
                                       int lineSpacing) {
  if (rect == nullptr) return 0;
  HDC dc = dst != nullptr ? dst->dc : nullptr;
  TEXTMETRICA tm;
  memset(&tm, 0, sizeof tm);  // a refused query leaves zero metrics
  qx::gdi.GetTextMetricsA(dc, &tm);

  // The length never reaches past the string's NUL, so a count larger than
  // the string reads nothing beyond it.
  if (text == nullptr) {
    length = 0;
  } else if (length == -1) {
    length = static_cast<int>(strlen(text));
  } else if (length > 0) {
    const void* nul = memchr(text, 0, static_cast<size_t>(length));
    if (nul != nullptr) length = static_cast<int>(static_cast<const char*>(nul) - text);
  }
  if (length <= 0) return tm.tmHeight;

  const bool breaking = (format & DT_WORDBREAK) != 0;
  const qx::MultibyteTable table = {_getmbcp(), RuntimeLead, RuntimeTrail};
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
  const int lineStep = Add(tm.tmHeight, lineSpacing);
  int x = rect->left;
  int y = rect->top;
  int i = 0;
  while (i < length) {
    if (breaking) {
      int newline = 0;
      if (bytes[i] == '\n')
        newline = 1;
      else if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n')
        newline = 2;
      if (newline != 0) {
        x = rect->left;
        y = Add(y, lineStep);
        i += newline;
        continue;
      }
    }
    const int bytesOfChar = qx::CharBytesAt(bytes, length, i, table);
    const UINT code = bytesOfChar == 2 ? (UINT{bytes[i]} << 8 | bytes[i + 1]) : bytes[i];
    SIZE extent = {0, 0};
    qx::gdi.GetTextExtentPoint32A(dc, text + i, bytesOfChar, &extent);

    if (breaking && int64_t{x} + extent.cx + charSpacing > rect->right) {
      x = rect->left;
      y = Add(y, lineStep);
    }
    if (int64_t{y} + extent.cy > rect->bottom) return Sub(y, rect->top);
    OutlineBlt(dst, x, y, code, GGO_GRAY8_BITMAP, &tm);
    x = Add(x, Add(extent.cx, charSpacing));
    i += bytesOfChar;
  }
  return Sub(Add(y, tm.tmHeight), rect->top);
}

extern "C" int QX_API DrawOutlineText(DibSurface* dst, const char* text, int length,
                                      const RECT* rect, UINT format) {
  return DrawOutlineText2(dst, text, length, rect, format, 0, 0);
}
