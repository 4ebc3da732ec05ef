// The test surfaces themselves: layout, colour tables and guard placement.
#include "tests/support/surface_fixture.h"

#include <gtest/gtest.h>
#include <stdint.h>

namespace {

using qxtest::SurfaceLayout;
using qxtest::TestSurface;

// Checks the memory surfaces that other bitmap tests draw on: a layout goes in, and the tests
// compare row addresses, sizes, colour counts and contents with values worked out by hand. Rows
// lie bottom-up and are padded to four bytes. Guard pages can sit directly before or after the
// rows, so a stray access faults at once. The death test proves this by writing one byte outside
// on either side.
TEST(SurfaceFixture, RowsAreBottomUpWithPaddedStride) {
  TestSurface s(SurfaceLayout{7, 3, 24});
  EXPECT_EQ(s.Stride(), 24);
  EXPECT_EQ(s.Size(), 72u);
  EXPECT_EQ(s.Row(2), s.Bytes());
  EXPECT_EQ(s.Row(0), s.Bytes() + 48);
  // Image row 1 is the middle of three, 24 bytes in, and x = 2 adds 2 * 3 bytes.
  EXPECT_EQ(s.Pixel(2, 1), s.Bytes() + 24 + 6);
  EXPECT_EQ(s.get()->info->bmiHeader.biClrUsed, 0u);
  EXPECT_EQ(s.get()->pixels, s.Bytes());
  EXPECT_EQ(s.get()->fileHeader.bfType, 19778);
}

TEST(SurfaceFixture, ColourTableHoldsExactlyTheCountAsked) {
  TestSurface full(SurfaceLayout{5, 2, 8});
  EXPECT_EQ(full.Colors(), 256);
  EXPECT_EQ(full.get()->info->bmiHeader.biClrUsed, 0u);
  TestSurface part(SurfaceLayout{5, 2, 8, 17});
  EXPECT_EQ(part.Colors(), 17);
  EXPECT_EQ(part.get()->info->bmiHeader.biClrUsed, 17u);
  TestSurface mono(SurfaceLayout{9, 2, 1});
  EXPECT_EQ(mono.Colors(), 2);
  // Nine one-bit pixels need two bytes, padded to four.
  EXPECT_EQ(mono.Stride(), 4);
}

TEST(SurfaceFixture, SeedsRepeatAndDiffer) {
  TestSurface a(6, 4, 24, 3), b(6, 4, 24, 3), c(6, 4, 24, 4);
  EXPECT_EQ(a.Snapshot(), b.Snapshot());
  EXPECT_NE(a.Snapshot(), c.Snapshot());
}

TEST(SurfaceFixture, GuardsSitFlushAgainstTheRows) {
  const size_t page = qxtest::PageSize();
  SurfaceLayout layout{13, 5, 24};
  layout.guardAfter = true;
  TestSurface after(layout);
  EXPECT_EQ((reinterpret_cast<uintptr_t>(after.Bytes()) + after.Size()) % page, 0u);
  // At 24 bits no colour table follows the 40-byte header, so the header's end meets the guard.
  EXPECT_EQ((reinterpret_cast<uintptr_t>(after.info()) + 40) % page, 0u);
  layout.guardAfter = false;
  layout.guardBefore = true;
  TestSurface before(layout);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(before.Bytes()) % page, 0u);
  SurfaceLayout longer{13, 5, 24};
  longer.extraRowBytes = 7;
  longer.guardAfter = true;
  TestSurface slack(longer);
  // 13 * 3 = 39 pads to 40, times 5 rows; the 7 extra bytes are not part of Size().
  EXPECT_EQ(slack.Size(), 200u);
  EXPECT_EQ((reinterpret_cast<uintptr_t>(slack.Bytes()) + slack.Size() + 7) % page, 0u);
  EXPECT_EQ(slack.Snapshot().size(), 200u);
  // Every byte of the rows is usable.
  before.Fill(0xA5);
  after.Fill(0x5A);
  EXPECT_EQ(before.Row(0)[before.Stride() - 1], 0xA5);
  EXPECT_EQ(after.Row(0)[after.Stride() - 1], 0x5A);
}

#ifndef _WIN32
TEST(SurfaceFixtureDeathTest, TouchingAGuardFaults) {
  SurfaceLayout layout{4, 2, 24};
  layout.guardAfter = layout.guardBefore = true;
  TestSurface s(layout);
  // The volatile pointer keeps the compiler from dropping a store whose result is not read.
  volatile uint8_t* end = s.Bytes() + s.Size();
  EXPECT_DEATH(end[0] = 1, "");
  SurfaceLayout low{4, 2, 24};
  low.guardBefore = true;
  TestSurface t(low);
  volatile uint8_t* start = t.Bytes();
  EXPECT_DEATH(start[-1] = 1, "");
}
#endif

}  // namespace
