// Display-mode order, the rate filter and the caption formats.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "desktop/mode_order.h"

namespace {

using qx::ModeKey;

TEST(ModeOrder, SortsByWidthHeightDepthThenRateUnsigned) {
  ModeKey modes[] = {
      {640, 480, 16, 75}, {640, 480, 8, 60}, {640, 480, 16, 60},
      {640, 480, 16, 0xFFFFFFFFu}, {320, 240, 32, 60}, {640, 400, 8, 60},
  };
  // qsort is not stable, but no two entries are equal, so only one order can result. Width
  // outranks the later keys: 320 x 240 comes first despite its 32-bit depth. The rate 0xFFFFFFFF
  // must come last; read as signed it would be -1 and sort ahead of 60.
  qsort(modes, sizeof modes / sizeof modes[0], sizeof modes[0], [](const void* a, const void* b) {
    return qx::CompareModeKeys(*static_cast<const ModeKey*>(a), *static_cast<const ModeKey*>(b));
  });
  const ModeKey expected[] = {
      {320, 240, 32, 60}, {640, 400, 8, 60}, {640, 480, 8, 60},
      {640, 480, 16, 60}, {640, 480, 16, 75}, {640, 480, 16, 0xFFFFFFFFu},
  };
  for (size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
    EXPECT_EQ(memcmp(&modes[i], &expected[i], sizeof(ModeKey)), 0) << "entry " << i;
  }
  EXPECT_EQ(qx::CompareModeKeys({640, 480, 16, 60}, {640, 480, 16, 60}), 0);
  // The two widths straddle the sign bit, so a signed comparison would put 0x80000000 first.
  EXPECT_LT(qx::CompareModeKeys({0x7FFFFFFF, 0, 0, 0}, {0x80000000u, 0, 0, 0}), 0);
}

TEST(ModeOrder, RatesBelowTheMinimumPassOnlyAsTheDefault) {
  // Against a minimum of 60, the rates 0 and 1 pass because they stand for the default, while 2
  // and 4 are real rates and fail. The values near 2^32 pass because the comparison is unsigned. A
  // minimum of 0 lets 30 through.
  struct Case {
    uint32_t frequency, minimum;
    bool accepted;
  } cases[] = {
      {60, 60, true},  {75, 60, true},  {59, 60, false}, {0, 60, true},
      {1, 60, true},   {2, 60, false},  {4, 60, false},  {0xFFFFFFFFu, 60, true},
      {0xFFFFFFFEu, 60, true}, {0, 0, true}, {30, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(qx::FrequencyAcceptable(c.frequency, c.minimum), c.accepted)
        << c.frequency << " against " << c.minimum;
  }
}

// The captions open with the 16 bytes of the full-screen word and its
// full-width parenthesis (code page 932); the rest is ASCII.
std::string Caption(uint32_t bits, uint32_t frequency) {
  char caption[qx::kModeCaptionSize];
  memset(caption, 'x', sizeof caption);
  const int n = qx::FormatModeCaption(caption, bits, frequency);
  // The returned count excludes the terminator. The buffer was filled with 'x' first, so the NUL
  // that strlen finds inside it was written by the formatter.
  EXPECT_EQ(static_cast<size_t>(n), strlen(caption));
  EXPECT_EQ(static_cast<unsigned char>(caption[0]), 0x83);
  EXPECT_EQ(static_cast<unsigned char>(caption[14]), 0x81);
  EXPECT_EQ(caption[15], 'i');
  return std::string(caption + 16);
}

TEST(ModeOrder, CaptionsNameTheDepthAndTheRate) {
  EXPECT_EQ(Caption(16, 0), "16 bit color, default frequency)");
  EXPECT_EQ(Caption(8, 1), "8 bit color, default frequency)");
  EXPECT_EQ(Caption(32, 75), "32 bit color at 75 hz)");
  // The rate is printed as a signed number, unlike in the sort and the filter, so 0xFFFFFFFF shows
  // as -1.
  EXPECT_EQ(Caption(16, 0xFFFFFFFFu), "16 bit color at -1 hz)");
}

}  // namespace
