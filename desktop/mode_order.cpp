#include "desktop/mode_order.h"

#include <stdio.h>

namespace qx {
namespace {

int CompareField(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// "フルスクリーン（" in code page 932: the captions open with a full-width
// parenthesis and close with an ASCII one.
#define QX_FULL_SCREEN "\x83t\x83\x8b\x83X\x83N\x83\x8a\x81[\x83\x93\x81i"
const char kDefaultRateCaption[] = QX_FULL_SCREEN "%d bit color, default frequency)";
const char kRateCaption[] = QX_FULL_SCREEN "%d bit color at %d hz)";
#undef QX_FULL_SCREEN

}  // namespace

int CompareModeKeys(const ModeKey& a, const ModeKey& b) {
  if (int c = CompareField(a.width, b.width)) return c;
  if (int c = CompareField(a.height, b.height)) return c;
  if (int c = CompareField(a.bits, b.bits)) return c;
  return CompareField(a.frequency, b.frequency);
}

bool FrequencyAcceptable(uint32_t frequency, uint32_t minFrequency) {
  return frequency >= minFrequency || frequency == 0 || frequency == 1 || frequency == 0xFFFFFFFFu;
}

// Fields print as signed numbers, so a rate with all bits set reads -1.
int FormatModeCaption(char (&caption)[kModeCaptionSize], uint32_t bits, uint32_t frequency) {
  const int n = (frequency == 0 || frequency == 1)
                    ? snprintf(caption, sizeof caption, kDefaultRateCaption, static_cast<int>(bits))
                    : snprintf(caption, sizeof caption, kRateCaption, static_cast<int>(bits),
                               static_cast<int>(frequency));
  return n < 0 ? 0 : (n < kModeCaptionSize ? n : kModeCaptionSize - 1);
}

}  // namespace qx
