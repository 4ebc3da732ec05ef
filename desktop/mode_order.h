// Order, rate filter and menu captions of display modes, on the four fields
// that matter, so the rules hold without the window manager.
#pragma once
#include <stdint.h>

namespace qx {

struct ModeKey {
  uint32_t width, height, bits, frequency;
};

// Negative, zero or positive: width, then height, then depth, then rate, each
// unsigned; the first field that differs decides.
int CompareModeKeys(const ModeKey& a, const ModeKey& b);

// A rate of at least minFrequency, or 0, 1 or all bits set (the default).
bool FrequencyAcceptable(uint32_t frequency, uint32_t minFrequency);

// The menu caption of a mode in code page 932 bytes, NUL-terminated in a
// 128-byte buffer; returns its length.
constexpr int kModeCaptionSize = 128;
int FormatModeCaption(char (&caption)[kModeCaptionSize], uint32_t bits, uint32_t frequency);

}  // namespace qx
