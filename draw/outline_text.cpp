// DrawOutlineText, DrawOutlineText2: a string of single- and double-byte
// characters laid out left to right and line by line inside a rectangle, each
// character measured by GDI and drawn by OutlineBlt in 65 grey levels.
#include <mbctype.h>
#include <stdint.h>
#include <string.h>

#include "draw/text_layout.h"
#include "platform/gdi.h"
#include "qx_utility.h"

namespace {

bool RuntimeLead(unsigned byte) { return _ismbblead(byte) != 0; }
bool RuntimeTrail(unsigned byte) { return _ismbbtrail(byte) != 0; }

struct Target {
  DibSurface* dst;
  HDC dc;
  const TEXTMETRICA* tm;
};

void Measure(void* context, const char* text, int bytes, int64_t* width, int64_t* height) {
  SIZE extent = {0, 0};
  qx::gdi.GetTextExtentPoint32A(static_cast<Target*>(context)->dc, text, bytes, &extent);
  *width = extent.cx;
  *height = extent.cy;
}

// OutlineBlt's result is not looked at: a character without a glyph is
// skipped and the pen still advances.
void Draw(void* context, int x, int y, unsigned code) {
  const Target* t = static_cast<Target*>(context);
  OutlineBlt(t->dst, x, y, code, GGO_GRAY8_BITMAP, t->tm);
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

  // An explicit length counts every byte, NULs included; -1 stops at the NUL.
  if (text == nullptr)
    length = 0;
  else if (length == -1)
    length = static_cast<int>(strlen(text));

  const qx::TextBox box = {
      rect->left,  rect->top,   rect->right, rect->bottom, (format & DT_WORDBREAK) != 0,
      charSpacing, lineSpacing, tm.tmHeight};
  const qx::MultibyteTable table = {_getmbcp(), RuntimeLead, RuntimeTrail};
  Target target = {dst, dc, &tm};
  return qx::LayOutText(reinterpret_cast<const uint8_t*>(text), length, box, table,
                        qx::TextSink{&Measure, &Draw, &target});
}

extern "C" int QX_API DrawOutlineText(DibSurface* dst, const char* text, int length,
                                      const RECT* rect, UINT format) {
  return DrawOutlineText2(dst, text, length, rect, format, 0, 0);
}
