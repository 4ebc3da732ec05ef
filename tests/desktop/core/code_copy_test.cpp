// The generic-to-ANSI copy: whole strings with -1, strncpy rules otherwise.
#include <gtest/gtest.h>
#include <string.h>

#include "qx_utility.h"

namespace {

TEST(CodeCopy, CopiesWholeOrExactlyCountBytes) {
  char dst[16];
  memset(dst, '#', sizeof dst);
  // With a count of 4 the copy ends after "0123", and the '#' fill from index 4 on shows that no
  // terminator was added.
  code_GenericToAnsi(dst, "0123456789", 4);
  EXPECT_EQ(memcmp(dst, "0123####", 8), 0) << "4 bytes, no terminator";

  memset(dst, '#', sizeof dst);
  // Two text bytes plus four NULs make up the count of 6; index 6 must keep its fill.
  code_GenericToAnsi(dst, "ab", 6);
  EXPECT_EQ(memcmp(dst, "ab\0\0\0\0##", 8), 0) << "the rest NUL-filled";

  memset(dst, '#', sizeof dst);
  // A count of -1 copies up to and including the terminator: four bytes, then NUL at index 4.
  code_GenericToAnsi(dst, "\x93\xfa\x96\x7b", -1);
  EXPECT_EQ(memcmp(dst, "\x93\xfa\x96\x7b\0#", 6), 0);
}

TEST(CodeCopy, AnsiToGenericIsTheSameFunction) {
  EXPECT_EQ(reinterpret_cast<void*>(&code_AnsiToGeneric),
            reinterpret_cast<void*>(&code_GenericToAnsi));
  char dst[4] = {'#', '#', '#', '#'};
  code_AnsiToGeneric(dst, "xyz", 2);
  EXPECT_EQ(memcmp(dst, "xy##", 4), 0);
}

TEST(CodeCopy, NullPointersAndNegativeCountsWriteNothing) {
  char dst[8];
  memset(dst, '#', sizeof dst);
  code_GenericToAnsi(dst, nullptr, -1);
  code_GenericToAnsi(nullptr, "text", 4);
  code_GenericToAnsi(dst, "text", -2);
  code_GenericToAnsi(dst, "text", 0);
  // One check at the end covers all the calls, since nothing refills dst between them.
  EXPECT_EQ(memcmp(dst, "########", 8), 0);
}

}  // namespace
