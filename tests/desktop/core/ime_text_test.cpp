// The IME text record's editing: starting a record, single-byte input and
// backspace by clause or by code page 932 character, and records whose counts
// do not fit their arrays.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "qx_utility.h"

namespace {

// A record between two guard zones, so a write outside it is seen.
struct Guarded {
  unsigned char before[64];
  ImeTextRecord r;
  unsigned char after[64];
  Guarded() {
    memset(this, 0xA5, sizeof *this);
  }
  bool GuardsIntact() const {
    for (unsigned char b : before) if (b != 0xA5) return false;
    for (unsigned char b : after) if (b != 0xA5) return false;
    return true;
  }
};

std::vector<int> Clauses(const int* a, int count) { return std::vector<int>(a, a + count); }
std::vector<int> ResultClauses(const ImeTextRecord& r) {
  return Clauses(r.resultClauses, r.resultClauseCount);
}

TEST(ImeText, InitZeroesTheRecordAndStartsEachStringAsOneClause) {
  Guarded g;
  imm_InitCompositionString(&g.r, "abc", "\x82\xa0\x82\xa2", 10, 1);
  EXPECT_EQ(g.r.resultLength, 3);
  EXPECT_STREQ(g.r.resultText, "abc");
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 3}));
  EXPECT_EQ(g.r.readingLength, 4);
  EXPECT_STREQ(g.r.readingText, "\x82\xa0\x82\xa2");
  EXPECT_EQ(Clauses(g.r.readingClauses, g.r.readingClauseCount), (std::vector<int>{0, 4}));
  EXPECT_EQ(g.r.trackClauses, 1);
  EXPECT_EQ(g.r.capacity, 10);
  EXPECT_EQ(g.r.resultText[200], 0) << "the rest is zero";
  EXPECT_EQ(g.r.readingClauses[511], 0);
  EXPECT_TRUE(g.GuardsIntact());

  imm_InitCompositionString(&g.r, "abc", nullptr, 10, 0);
  EXPECT_EQ(g.r.resultClauseCount, 0) << "no clauses without tracking";
  EXPECT_EQ(g.r.readingLength, 0);
  EXPECT_EQ(g.r.resultClauses[1], 0);
}

TEST(ImeText, InitCutsStringsLongerThan255Bytes) {
  Guarded g;
  const std::string result(300, 'r'), reading(400, 'y');
  imm_InitCompositionString(&g.r, result.c_str(), reading.c_str(), 255, 1);
  EXPECT_EQ(g.r.resultLength, 255);
  EXPECT_EQ(g.r.resultText[255], 0);
  EXPECT_EQ(g.r.readingLength, 255);
  EXPECT_EQ(g.r.readingText[255], 0);
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 255}));
  EXPECT_TRUE(g.GuardsIntact());
}

// The cut keeps whole code page 932 characters: 150 double-byte characters
// keep 127 (254 bytes), and each backspace then removes one whole character.
TEST(ImeText, InitCutsAtTheLastWholeDoubleByteCharacter) {
  Guarded g;
  std::string kana;
  for (int i = 0; i < 150; ++i) kana += "\x82\xa0";
  imm_InitCompositionString(&g.r, kana.c_str(), kana.c_str(), 255, 0);
  EXPECT_EQ(g.r.resultLength, 254);
  EXPECT_EQ(g.r.resultText[254], 0);
  EXPECT_EQ(g.r.readingLength, 254);
  EXPECT_EQ(g.r.readingText[254], 0);
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 252);
  EXPECT_EQ(g.r.resultText[252], 0);
  EXPECT_EQ(memcmp(g.r.resultText, kana.data(), 252), 0);
  // A single-byte character before the cut moves it by one.
  imm_InitCompositionString(&g.r, ("a" + kana).c_str(), nullptr, 255, 1);
  EXPECT_EQ(g.r.resultLength, 255);
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 255}));
  EXPECT_TRUE(g.GuardsIntact());
}

TEST(ImeText, AddCharStopsAtCapacityAndTracksOneRunPerByte) {
  Guarded g;
  imm_InitCompositionString(&g.r, nullptr, nullptr, 2, 1);
  imm_AddChar('A', &g.r);
  imm_AddChar(0x142, &g.r);  // the low byte counts
  imm_AddChar('C', &g.r);    // beyond capacity
  EXPECT_STREQ(g.r.resultText, "AB");
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_STREQ(g.r.readingText, "AB");
  EXPECT_EQ(Clauses(g.r.readingClauses, g.r.readingClauseCount), (std::vector<int>{0, 1, 0, 1}));

  imm_BackSpace(&g.r);
  EXPECT_STREQ(g.r.resultText, "A");
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 1}));
  EXPECT_STREQ(g.r.readingText, "A");
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0);
  EXPECT_EQ(g.r.resultClauseCount, 0);
  EXPECT_EQ(g.r.readingLength, 0);
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0);
}

TEST(ImeText, CapacityAbove255AndAFullReadingStayInsideTheArrays) {
  Guarded g;
  const std::string reading(255, 'y');
  imm_InitCompositionString(&g.r, nullptr, reading.c_str(), 100000, 1);
  for (int i = 0; i < 300; ++i) imm_AddChar('x', &g.r);
  EXPECT_EQ(g.r.resultLength, 255);
  EXPECT_EQ(g.r.resultText[255], 0);
  EXPECT_EQ(g.r.resultClauseCount, 510);
  EXPECT_EQ(g.r.readingLength, 255) << "the reading takes no byte past 255";
  EXPECT_EQ(g.r.readingClauseCount, 512) << "an empty reading run for each byte";
  EXPECT_EQ(g.r.capacity, 100000) << "stored as given";
  EXPECT_TRUE(g.GuardsIntact());
}

// A character typed while the reading is full gets an empty reading run, so
// its backspace removes it and leaves the earlier reading clause alone.
TEST(ImeText, ACharacterTypedOnAFullReadingKeepsTheRunsInStep) {
  Guarded g;
  const std::string reading(255, 'y');
  imm_InitCompositionString(&g.r, "ab", reading.c_str(), 10, 1);
  imm_AddChar('x', &g.r);
  EXPECT_STREQ(g.r.resultText, "abx");
  EXPECT_EQ(Clauses(g.r.readingClauses, g.r.readingClauseCount),
            (std::vector<int>{0, 255, 0, 0}));
  imm_BackSpace(&g.r);
  EXPECT_STREQ(g.r.resultText, "ab");
  EXPECT_EQ(g.r.readingLength, 255);
  EXPECT_EQ(Clauses(g.r.readingClauses, g.r.readingClauseCount), (std::vector<int>{0, 255}));
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0);
  EXPECT_EQ(g.r.readingLength, 0) << "the clause typed with it goes with it";
}

TEST(ImeText, BackSpaceWithoutClausesRemovesWholeCodePage932Characters) {
  Guarded g;
  // "a" then the double-byte "\x82\xa0", then a lone trailing lead byte.
  imm_InitCompositionString(&g.r, "a\x82\xa0", nullptr, 20, 0);
  imm_BackSpace(&g.r);
  EXPECT_STREQ(g.r.resultText, "a");
  EXPECT_EQ(g.r.resultLength, 1);
  imm_BackSpace(&g.r);
  EXPECT_STREQ(g.r.resultText, "");
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0);

  // A lead byte that ends the text counts two bytes, taking the byte before
  // it; alone, it leaves the empty string.
  imm_InitCompositionString(&g.r, "\xe0\x40z\x81", nullptr, 20, 0);
  imm_BackSpace(&g.r);
  EXPECT_STREQ(g.r.resultText, "\xe0\x40");
  EXPECT_EQ(g.r.resultLength, 2);
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0);

  imm_InitCompositionString(&g.r, "\x81", nullptr, 20, 0);
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0) << "never below 0";
  EXPECT_STREQ(g.r.resultText, "");
  EXPECT_TRUE(g.GuardsIntact());
}

TEST(ImeText, BackSpaceWithClausesRemovesTheLastClauseOfARun) {
  Guarded g;
  imm_InitCompositionString(&g.r, "123456", nullptr, 50, 1);
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 0) << "an initial string is one clause";
  EXPECT_EQ(g.r.resultClauseCount, 0);

  // A composed result of two 4-byte clauses, as the input method reports it.
  imm_InitCompositionString(&g.r, "ab", nullptr, 50, 1);
  memcpy(g.r.resultText + 2, "\x8a\xbf\x8e\x9a\x95\xb6\x8e\x9a", 8);
  g.r.resultLength = 10;
  const int run[] = {0, 4, 8};
  memcpy(g.r.resultClauses + 2, run, sizeof run);
  g.r.resultClauseCount = 5;
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 6);
  EXPECT_EQ(g.r.resultText[6], 0);
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 2, 0, 4}));
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 2);
  EXPECT_EQ(ResultClauses(g.r), (std::vector<int>{0, 2}));
  EXPECT_STREQ(g.r.resultText, "ab");
}

TEST(ImeText, ClauseValuesThatDoNotFitNeverMoveALengthBelowZero) {
  struct Case {
    int length, count;
    int clauses[3];
    int lengthAfter, countAfter;
  } cases[] = {
      {5, 2, {0, 900, 0}, 0, 0},      // end past the length
      {5, 2, {4, 1, 0}, 5, 1},        // end below start: nothing removed
      {5, 3, {0, -7, 3}, 0, 2},       // negative start: kept as the last entry
      {300, 2, {0, 2, 0}, 253, 0},    // a length past the array
      {-4, 2, {0, 2, 0}, 0, 0},       // a negative length
      {5, 1, {3, 0, 0}, 2, 0},        // a lone entry: start 0
  };
  for (const Case& c : cases) {
    Guarded g;
    imm_InitCompositionString(&g.r, "abcde", nullptr, 50, 1);
    g.r.resultLength = c.length;
    g.r.resultClauseCount = c.count;
    memcpy(g.r.resultClauses, c.clauses, sizeof c.clauses);
    imm_BackSpace(&g.r);
    EXPECT_EQ(g.r.resultLength, c.lengthAfter) << "length " << c.length << " count " << c.count;
    EXPECT_EQ(g.r.resultClauseCount, c.countAfter) << "length " << c.length;
    EXPECT_TRUE(g.GuardsIntact());
  }

  Guarded g;
  imm_InitCompositionString(&g.r, "abcde", nullptr, 50, 1);
  g.r.resultClauseCount = 100000;  // past the array: read as 512 entries
  g.r.resultClauses[510] = 0;
  g.r.resultClauses[511] = 2;
  imm_BackSpace(&g.r);
  EXPECT_EQ(g.r.resultLength, 3);
  EXPECT_EQ(g.r.resultClauseCount, 510);
  g.r.resultLength = 100000;
  g.r.resultClauseCount = 100000;
  g.r.trackClauses = 0;
  imm_BackSpace(&g.r);
  imm_AddChar('q', &g.r);
  EXPECT_TRUE(g.GuardsIntact());
}

// Records of random bytes, edited at random: whatever they hold, nothing is
// written outside them and every length written lies inside its array.
TEST(ImeText, RandomRecordsAreEditedInsideTheirBounds) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  const int32_t extremes[] = {0, 1, -1, 2, 255, 256, 511, 512, 513, 100000, INT32_MIN, INT32_MAX};
  for (int round = 0; round < 300; ++round) {
    Guarded g;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&g.r);
    for (size_t i = 0; i < sizeof g.r; ++i) bytes[i] = static_cast<unsigned char>(next());
    int* fields[] = {&g.r.resultLength, &g.r.resultClauseCount, &g.r.readingLength,
                     &g.r.readingClauseCount, &g.r.capacity};
    for (int* f : fields) {
      if (next() % 2) *f = extremes[next() % (sizeof extremes / sizeof extremes[0])];
    }
    for (int step = 0; step < 40; ++step) {
      const int before = g.r.resultLength, readingBefore = g.r.readingLength;
      if (next() % 3 == 0) {
        imm_AddChar(static_cast<int>(next()), &g.r);
      } else {
        imm_BackSpace(&g.r);
      }
      // A length the library wrote lies inside its array.
      if (g.r.resultLength != before) {
        ASSERT_GE(g.r.resultLength, 0);
        ASSERT_LE(g.r.resultLength, 255);
        ASSERT_EQ(g.r.resultText[g.r.resultLength], 0);
      }
      if (g.r.readingLength != readingBefore) {
        ASSERT_GE(g.r.readingLength, 0);
        ASSERT_LE(g.r.readingLength, 255);
      }
      if (next() % 5 == 0) g.r.trackClauses = static_cast<int>(next() % 2);
    }
    ASSERT_TRUE(g.GuardsIntact()) << "round " << round;
  }
}

}  // namespace
