// The fade's arithmetic: targets of unsigned and signed controls, the clock's
// progress, and the values written along the way, in the single-precision
// factors and extended sums the fade uses.
#include <gtest/gtest.h>

#include "audio/fade_math.h"

namespace {

TEST(FadeMath, TargetsOfUnsignedAndSignedControls) {
  struct Case {
    bool isSigned;
    int32_t minimum, maximum, level, target;
  };
  const Case cases[] = {
      {false, 0, 65535, 1000, 65535}, {false, 0, 65535, 500, 32768}, {false, 0, 65535, 1, 66},
      {false, 0, 65535, 0, 0},        {false, 100, 1100, 500, 500},  // from 0, not from the minimum
      {true, -32768, 32767, 500, 32767}, {true, -32768, 32767, 250, 16384},
      {true, -32768, 32767, -250, -16383}, {true, -32768, 32767, -500, -32767},
      {true, -32768, 32767, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.isSigned << " " << c.minimum << ".." << c.maximum << " @" << c.level);
    const int32_t target =
        c.isSigned ? qx::SignedFadeTarget(c.minimum, c.maximum, c.level)
                   : qx::UnsignedFadeTarget(static_cast<uint32_t>(c.minimum), static_cast<uint32_t>(c.maximum), c.level);
    EXPECT_EQ(target, c.target);
  }
  // Results no control can hold saturate: a full 32-bit range at 1000 (the
  // single-precision factor makes it 204 too many), negative or huge levels.
  EXPECT_EQ(static_cast<uint32_t>(qx::UnsignedFadeTarget(0, 0xFFFFFFFFu, 1000)), 0xFFFFFFFFu);
  EXPECT_EQ(qx::UnsignedFadeTarget(0, 65535, -10), 0);
  EXPECT_EQ(qx::SignedFadeTarget(-32768, 32767, 0x7FFFFFFF), 0x7FFFFFFF);
  EXPECT_EQ(qx::SignedFadeTarget(-32768, 32767, -0x7FFFFFFF), -0x7FFFFFFF - 1);
}

TEST(FadeMath, ProgressIsHeldAtOneAndZeroDurationIsDoneAtOnce) {
  EXPECT_EQ(qx::FadeProgress(0, 1000), 0.0f);
  EXPECT_EQ(qx::FadeProgress(500, 1000), 0.5f);
  EXPECT_EQ(qx::FadeProgress(1020, 1000), 1.0f);
  EXPECT_EQ(qx::FadeProgress(0, 0), 1.0f);
  EXPECT_EQ(qx::FadeProgress(0xFFFFFFFFu, 1000), 1.0f);
  EXPECT_EQ(qx::FadeProgress(1, 3), 1.0f / 3.0f);
  // Past 2^24 ms the elapsed time still divides whole: 16777217 / 2e7 is
  // 0.83886085, where a float elapsed time would give 0.83886081.
  EXPECT_EQ(qx::FadeProgress(16777217, 20000000), 0.838860869f);
}

TEST(FadeMath, ValuesAlongTheFade) {
  EXPECT_EQ(qx::FadeValue(65535, 0, 0.0f, false), 65535);
  EXPECT_EQ(qx::FadeValue(65535, 0, 0.5f, false), 32768);
  EXPECT_EQ(qx::FadeValue(65535, 0, 1.0f, false), 0);
  EXPECT_EQ(qx::FadeValue(0, 65535, 0.5f, false), 32768);
  // Unsigned values above 2^31 subtract as unsigned numbers.
  EXPECT_EQ(static_cast<uint32_t>(qx::FadeValue(static_cast<int32_t>(0xFFFFFFF0u), 0, 0.5f, false)), 0x7FFFFFF8u);
  // Signed: the 0.5 and the truncation toward zero land one above a negative target.
  EXPECT_EQ(qx::FadeValue(0, -32767, 1.0f, true), -32766);
  EXPECT_EQ(qx::FadeValue(0, -32767, 0.5f, true), -16383);
  EXPECT_EQ(qx::FadeValue(-100, 100, 0.25f, true), -49);
  EXPECT_EQ(qx::FadeValue(100, 100, 0.7f, true), 100);
}

}  // namespace
