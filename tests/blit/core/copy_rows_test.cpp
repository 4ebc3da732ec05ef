#include <gtest/gtest.h>

#include <vector>

#include "blit/copy_rows.h"
#include "tests/support/bmp_fixture.h"

namespace {

// Every width from 0 to 40 (groups of 16 and 4 and single tail pixels), rows
// of different strides: exactly width x 3 bytes of each row change.
TEST(CopyRows, CopiesTheRowsAndNothingBeside) {
  for (int width = 0; width <= 40; ++width) {
    const int rows = 3, dstStride = width * 3 + 7, srcStride = width * 3 + 2;
    std::vector<BYTE> dst(dstStride * rows + 5), src(srcStride * rows);
    for (size_t i = 0; i < dst.size(); ++i) dst[i] = qxtest::PatternByte(1, i);
    for (size_t i = 0; i < src.size(); ++i) src[i] = qxtest::PatternByte(2, i);
    std::vector<BYTE> expected = dst;
    for (int r = 0; r < rows; ++r)
      for (int b = 0; b < width * 3; ++b) expected[r * dstStride + b] = src[r * srcStride + b];
    qx::CopyRows(dst.data(), src.data(), width, rows, dstStride, srcStride);
    ASSERT_EQ(dst, expected) << "width " << width;
  }
}

}  // namespace
