#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "blit/copy_rows.h"
#include "tests/blit/core/row_tables.h"
#include "tests/support/bmp_fixture.h"

namespace {

// CopyRows with each table in use.
class CopyRows : public qxtest::EveryTable {};

// Every width from 0 to 64 (groups of 16 and 4 and single tail pixels), rows
// of different strides: exactly width x 3 bytes of each row change.
TEST_P(CopyRows, CopiesTheRowsAndNothingBeside) {
  for (int width = 0; width <= 64; ++width) {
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

// A row copied to the right within itself, as FastBlt does on one surface:
// the groups of 4 pixels go left to right, each read whole and then written,
// so a group reads what the groups before it have already written.
std::vector<BYTE> GroupOrderModel(std::vector<BYTE> buf, size_t dst, size_t src, int width,
                                  int rows, int stride) {
  for (int r = 0; r < rows; ++r) {
    size_t d = dst + r * stride, s = src + r * stride;
    int count = width;
    for (; count > 3; count -= 4, d += 12, s += 12) {
      BYTE group[12];
      memcpy(group, &buf[s], 12);
      memcpy(&buf[d], group, 12);
    }
    for (; count > 0; --count, d += 3, s += 3)
      for (int b = 0; b < 3; ++b) buf[d + b] = buf[s + b];
  }
  return buf;
}

TEST_P(CopyRows, OverlapWithinARowFollowsTheGroupOrder) {
  const int stride = 64 * 3, rows = 2;
  for (int width : {16, 21, 35}) {
    for (int shift : {-6, 1, 2, 3, 4, 5, 7, 10, 11, 12, 16, 21}) {
      std::vector<BYTE> buf(stride * rows);
      for (size_t i = 0; i < buf.size(); ++i) buf[i] = qxtest::PatternByte(3, i);
      const size_t src = 3 * 8, dst = src + 3 * shift;
      const std::vector<BYTE> expected = GroupOrderModel(buf, dst, src, width, rows, stride);
      qx::CopyRows(&buf[dst], &buf[src], width, rows, stride, stride);
      ASSERT_EQ(buf, expected) << "width " << width << ", shift " << shift;
    }
  }
}

QX_EVERY_TABLE(CopyRows);

}  // namespace
