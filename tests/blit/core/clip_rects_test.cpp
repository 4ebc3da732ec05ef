#include <gtest/gtest.h>

#include <limits.h>

#include "blit/clip.h"

namespace {

using qx::ClipEntry;
using qx::ClipRects;

struct ClipCase {
  const char* name;
  int w, h;
  ClipEntry in[2];
  int result;
  int outW, outH;
  ClipEntry out[2];
};

// Two 100 x 80 surfaces unless a row says otherwise.
const ClipCase kCases[] = {
    {"inside", 20, 10, {{100, 80, 5, 6}, {100, 80, 7, 8}}, 1, 20, 10, {{100, 80, 5, 6}, {100, 80, 7, 8}}},
    {"dest left of edge", 20, 10, {{100, 80, -5, 0}, {100, 80, 10, 0}}, 1, 15, 10,
     {{100, 80, 0, 0}, {100, 80, 15, 0}}},
    {"source up-left", 20, 10, {{100, 80, 10, 10}, {100, 80, -3, -2}}, 1, 17, 8,
     {{100, 80, 13, 12}, {100, 80, 0, 0}}},
    {"x equals width", 20, 10, {{100, 80, 100, 0}, {100, 80, 0, 0}}, 1, 0, 10,
     {{100, 80, 100, 0}, {100, 80, 0, 0}}},
    {"x past width", 20, 10, {{100, 80, 101, 0}, {100, 80, 0, 0}}, 0, 20, 10,
     {{100, 80, 101, 0}, {100, 80, 0, 0}}},
    {"y past height", 20, 10, {{100, 80, 0, 81}, {100, 80, 0, 0}}, 0, 20, 10,
     {{100, 80, 0, 81}, {100, 80, 0, 0}}},
    {"right and bottom cut", 50, 50, {{100, 80, 70, 60}, {100, 80, 0, 0}}, 1, 30, 20,
     {{100, 80, 70, 60}, {100, 80, 0, 0}}},
    {"source cut cuts dest", 50, 50, {{100, 80, 0, 0}, {60, 40, 30, 10}}, 1, 30, 30,
     {{100, 80, 0, 0}, {60, 40, 30, 10}}},
    // A negative destination origin pushes the source past its own edge.
    {"dest shift refuses source", 20, 10, {{100, 80, -10, 0}, {100, 80, 95, 0}}, 0, 20, 10,
     {{100, 80, 0, 0}, {100, 80, 105, 0}}},
    // Origins at the ends of the int range move the other entries beyond it.
    {"dest at INT_MIN", 20, 10, {{100, 80, INT_MIN, 0}, {100, 80, 0, 0}}, 0, 20, 10,
     {{100, 80, 0, 0}, {100, 80, 0, 0}}},
    {"source at INT_MIN rows", 20, 10, {{100, 80, 0, 5}, {100, 80, 0, INT_MIN}}, 1, 20, INT_MIN + 10,
     {{100, 80, 0, INT_MAX}, {100, 80, 0, 0}}},
    {"wholly left", 20, 10, {{100, 80, -30, 0}, {100, 80, 0, 0}}, 1, -10, 10,
     {{100, 80, 0, 0}, {100, 80, 30, 0}}},
};

TEST(ClipRects, Table) {
  for (const ClipCase& c : kCases) {
    SCOPED_TRACE(c.name);
    int w = c.w, h = c.h;
    ClipEntry e[2] = {c.in[0], c.in[1]};
    EXPECT_EQ(ClipRects(&w, &h, e, 2), c.result);
    if (c.result == 0) continue;  // a refusal leaves the sizes as they were
    EXPECT_EQ(w, c.outW);
    EXPECT_EQ(h, c.outH);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(e[i].x, c.out[i].x) << "entry " << i;
      EXPECT_EQ(e[i].y, c.out[i].y) << "entry " << i;
    }
  }
}

TEST(ClipRects, NoEntriesChangesNothing) {
  int w = 7, h = -3;
  EXPECT_EQ(ClipRects(&w, &h, nullptr, 0), 1);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, -3);
}

// Three entries: a negative origin on the last one moves both earlier ones.
TEST(ClipRects, LaterShiftMovesEarlierEntries) {
  int w = 10, h = 10;
  ClipEntry e[3] = {{50, 50, 5, 5}, {50, 50, 1, 2}, {50, 50, -4, -1}};
  ASSERT_EQ(ClipRects(&w, &h, e, 3), 1);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 9);
  EXPECT_EQ(e[0].x, 9);
  EXPECT_EQ(e[0].y, 6);
  EXPECT_EQ(e[1].x, 5);
  EXPECT_EQ(e[1].y, 3);
  EXPECT_EQ(e[2].x, 0);
  EXPECT_EQ(e[2].y, 0);
}

}  // namespace
