#include "audio/fade_math.h"

namespace qx {

namespace {

// The single-precision factors, widened.
const long double kThousandth = 0.001f, kFiveHundredth = 0.002f;

// Truncates toward zero, saturating at the bounds of the control's kind: an
// unsigned control holds 0 to 2^32 - 1 (returned as its bit pattern), a
// signed one the 32-bit signed range. Only levels outside 0..1000 (-500..500)
// or a range near 2^32 reach them.
int32_t Truncate(long double v, bool isSigned) {
  const long double low = isSigned ? -2147483648.0L : 0.0L;
  const long double high = isSigned ? 2147483647.0L : 4294967295.0L;
  if (!(v > low)) v = low;
  if (v > high) v = high;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

}  // namespace

int32_t UnsignedFadeTarget(uint32_t minimum, uint32_t maximum, int32_t level) {
  const uint32_t range = maximum - minimum;
  return Truncate(static_cast<long double>(range) * level * kThousandth + 0.5L, false);
}

int32_t SignedFadeTarget(int32_t minimum, int32_t maximum, int32_t level) {
  if (level >= 0)
    return Truncate(static_cast<long double>(maximum) * level * kFiveHundredth + 0.5L, true);
  return Truncate(0.5L - static_cast<long double>(minimum) * level * kFiveHundredth, true);
}

float FadeProgress(uint32_t elapsedMs, uint32_t durationMs) {
  if (durationMs == 0) return 1.0f;
  // The elapsed time enters the division whole (a float would round it past
  // 2^24 ms); only the duration is single precision.
  const float t =
      static_cast<float>(static_cast<long double>(elapsedMs) / static_cast<float>(durationMs));
  return t > 1.0f ? 1.0f : t;
}

int32_t FadeValue(int32_t start, int32_t target, float t, bool signedControl) {
  if (signedControl) {
    const int32_t span =
        static_cast<int32_t>(static_cast<uint32_t>(target) - static_cast<uint32_t>(start));
    return Truncate(static_cast<long double>(span) * t + start + 0.5L, true);
  }
  const long double from = static_cast<uint32_t>(start), to = static_cast<uint32_t>(target);
  return Truncate((to - from) * t + from + 0.5L, false);
}

}  // namespace qx
