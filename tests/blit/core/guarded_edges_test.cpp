// Every blitter on both paths, on surfaces whose rows end at (or start after)
// a no-access page, with rectangles around and past every edge and at the
// ends of the int range: nothing faults, the sources never change, and the
// clipping blitters write nothing outside the destination rectangle.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/support/surface_fixture.h"

namespace {

using qxtest::Guarded;
using qxtest::TestSurface;

// The destination is 7 x 5. The last column (6), the last row (4) and the first column past the
// edge (7) all appear in kSpots, so a change of size here needs new spots too.
constexpr int kW = 7, kH = 5;

// Each value serves as x and as y. At x = -7 a width of 7 ends just before column 0 and may change
// nothing, while a width of 8 uncovers column 0 alone.
const int kSpots[] = {INT_MIN, INT_MIN + 1, -1000, -8, -7, -2, -1, 0,
                      1,       4,           6,     7,  9,  INT_MAX - 1, INT_MAX};
// Size 0 may change nothing, 15 is larger than any surface here, and INT_MAX added to a positive
// origin no longer fits an int.
const int kSizes[] = {0, 1, 2, 6, 7, 8, 15, INT_MAX};
// Source and mask corners: inside, just past an edge, far away.
const int kCorners[] = {0, 1, -2, 3, -1, 2, INT_MIN, INT_MAX, -9, 8, 0};

// The surfaces differ in size, so the edge that cuts a rectangle first can belong to the
// destination, the source or the mask. Half of them take the opposite guard side, and running with
// both values of the flag puts each surface on both sides.
struct Surfaces {
  TestSurface dst, src24, src8, other8, mask24, mask8;
  explicit Surfaces(bool before)
      : dst(Guarded(kW, kH, before)),
        src24(Guarded(6, 4, !before)),
        src8(Guarded(8, 6, before, 8)),
        other8(Guarded(5, 7, !before, 8)),
        mask24(Guarded(5, 6, before)),
        mask8(Guarded(9, 3, !before, 8)) {
    // The destination gets no fill here because the test refills it before each call.
    src24.FillRandom(2);
    src8.FillRandom(3);
    other8.FillRandom(4);
    mask24.FillRandom(5);
    mask8.FillRandom(6);
  }
};

// A blitter called with the destination rectangle (x, y, w, h) and a source
// corner (u, v) shared by every other surface it reads.
struct Blitter {
  const char* name;
  // When false, only the absence of faults and the unchanged sources are checked, not which
  // destination bytes were written.
  bool clips;  // writes only inside the destination rectangle
  std::function<void(Surfaces&, int x, int y, int w, int h, int u, int v)> call;
};

const std::vector<Blitter>& Blitters() {
  static const std::vector<Blitter> all = {
      {"AlphaBlendBlt 24", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         // The mask takes the corner with its coordinates swapped, so source and mask are usually
         // cut by different amounts in the same call.
         AlphaBlendBlt(s.dst.get(), x, y, w, h, s.src24.get(), u, v, s.mask24.get(), v, u, 100);
       }},
      {"AlphaBlendBlt 8", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         AlphaBlendBlt(s.dst.get(), x, y, w, h, s.src8.get(), u, v, s.other8.get(), v, u, 200);
       }},
      {"FillAlpha", true,
       [](Surfaces& s, int x, int y, int w, int h, int, int) {
         FillAlpha(s.dst.get(), x, y, w, h, RGB(9, 99, 199), 77);
       }},
      {"AddColorValue", false,
       [](Surfaces& s, int x, int y, int w, int h, int, int) {
         AddColorValue(s.dst.get(), x, y, w, h, 40);
       }},
      {"MaskAlphaBlt", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         MaskAlphaBlt(s.dst.get(), x, y, w, h, s.src24.get(), u, v, s.mask8.get(), v, u);
       }},
      {"MaskAlphaBlt2", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         MaskAlphaBlt2(s.dst.get(), x, y, w, h, s.src24.get(), u, v, s.mask24.get(), u, v, 130);
       }},
      {"MaskTimeAlphaBlt", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         MaskTimeAlphaBlt(s.dst.get(), x, y, w, h, s.src24.get(), u, v, s.mask24.get(), v, u,
                          s.mask8.get(), u, u, 300);
       }},
      {"MaskKeyBlt", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         MaskKeyBlt(s.dst.get(), x, y, w, h, s.src8.get(), u, v, s.mask24.get(), v, u, 90);
       }},
      {"MaskKeyBlt2", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         MaskKeyBlt2(s.dst.get(), x, y, w, h, s.src24.get(), u, v, s.mask8.get(), u, v, 60, 99);
       }},
      {"MaskTimeKeyBlt", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         MaskTimeKeyBlt(s.dst.get(), x, y, w, h, s.src24.get(), v, u, s.mask24.get(), u, v, 150);
       }},
      {"ColorKeyBlt", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         ColorKeyBlt(s.dst.get(), x, y, w, h, s.src24.get(), u, v);
       }},
      {"ColorKeyBlt2", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         ColorKeyBlt2(s.dst.get(), x, y, w, h, s.src8.get(), u, v, 140);
       }},
      {"BilinearBlt", false,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         // The two trailing extents are h and w in swapped order, so they differ from the
         // destination's whenever w and h do.
         BilinearBlt(s.dst.get(), x, y, w, h, s.src24.get(), u, v, h, w);
       }},
      {"ReviseHSB", true,
       [](Surfaces& s, int x, int y, int w, int h, int, int) {
         ReviseHSB(s.dst.get(), x, y, w, h, 0.25, 0.5, 0.0, 0);
       }},
#ifdef _WIN32
      // Without device contexts only the MMX path copies; the other one
      // hands the call to GDI, which refuses it.
      {"FastBlt", true,
       [](Surfaces& s, int x, int y, int w, int h, int u, int v) {
         FastBlt(s.dst.get(), x, y, w, h, s.src24.get(), u, v);
       }},
#endif
  };
  return all;
}

// The far edges are summed in 64 bits because x = 1 with w = INT_MAX would overflow an int. They
// are exclusive: INT_MIN + INT_MAX is -1, so that rectangle contains no column.
bool Inside(int64_t x, int64_t y, int rx, int ry, int rw, int rh) {
  return x >= rx && y >= ry && x < int64_t{rx} + rw && y < int64_t{ry} + rh;
}

class GuardedEdges : public testing::TestWithParam<int> {
 protected:
  // The loop ends with the MMX path switched off, and a FAIL can leave it at either setting.
  // Teardown runs in both cases, so later tests start with it on.
  void TearDown() override { SetUsageMMX(1); }
};

// Every combination of 15 x 15 origins and 8 x 8 sizes is tried, 14400 calls for each path and
// guard side. An access to a guard page needs no check of its own, since it stops the run.
TEST_P(GuardedEdges, NothingOutsideTheRectangleOrTheBuffers) {
  const Blitter& b = Blitters()[GetParam()];
  SCOPED_TRACE(b.name);
  const int n = static_cast<int>(sizeof kSpots / sizeof kSpots[0]);
  for (int mmx : {1, 0}) {
    SetUsageMMX(mmx);
    for (bool before : {false, true}) {
      Surfaces s(before);
      // Taken once per pass and compared after all its calls, so a mismatch tells which surface
      // changed but not which call did it. The order must match the indices used below.
      const std::vector<uint8_t> sources[] = {s.src24.Snapshot(), s.src8.Snapshot(),
                                              s.other8.Snapshot(), s.mask24.Snapshot(),
                                              s.mask8.Snapshot()};
      // Counts calls that drew something, because a blitter that refused every call would pass the
      // byte checks.
      long changed = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
          for (int w : kSizes)
            for (int h : kSizes) {
              const int x = kSpots[i], y = kSpots[j];
              // Mixing the loop indices varies the corners without two more loops. With i = j = 7,
              // w = 7 and h = 1 the indices are 28 % 11 = 6 and 29 % 11 = 7, giving INT_MIN and
              // INT_MAX. The 11 is the length of kCorners and must follow it.
              const int u = kCorners[(i + 2 * j + (w & 7)) % 11], v = kCorners[(3 * i + j + (h & 7)) % 11];
              // Fresh contents keep earlier draws from piling up. The seed is distinct for each
              // origin because j stays below 131.
              s.dst.FillRandom(static_cast<uint32_t>(i * 131 + j));
              const std::vector<uint8_t> start = s.dst.Snapshot();
              b.call(s, x, y, w, h, u, v);
              if (!b.clips) continue;
              const std::vector<uint8_t> end = s.dst.Snapshot();
              if (end != start) ++changed;
              for (int row = 0; row < kH; ++row) {
                // Rows are stored bottom up, so image row 0 is the last one in memory.
                const size_t base = static_cast<size_t>(kH - 1 - row) * s.dst.Stride();
                for (int k = 0; k < s.dst.Stride(); ++k) {
                  // Byte k belongs to column k / 3, so byte 20 is in column 6. Bytes from 21 on
                  // are row padding and may never change.
                  const bool mayChange = k < 3 * kW && Inside(k / 3, row, x, y, w, h);
                  if (!mayChange && end[base + k] != start[base + k]) {
                    FAIL() << "mmx " << mmx << ": byte " << k << " of row " << row
                           << " changed by (" << x << ", " << y << ", " << w << ", " << h
                           << ") from (" << u << ", " << v << ")";
                  }
                }
              }
            }
      // FastBlt's plain path needs device contexts these surfaces lack.
      if (b.clips && (mmx == 1 || std::string(b.name) != "FastBlt")) {
        EXPECT_GT(changed, 0) << "mmx " << mmx << ": nothing was ever drawn";
      }
      EXPECT_EQ(s.src24.Snapshot(), sources[0]);
      EXPECT_EQ(s.src8.Snapshot(), sources[1]);
      EXPECT_EQ(s.other8.Snapshot(), sources[2]);
      EXPECT_EQ(s.mask24.Snapshot(), sources[3]);
      EXPECT_EQ(s.mask8.Snapshot(), sources[4]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBlitter, GuardedEdges,
                         testing::Range(0, static_cast<int>(Blitters().size())),
                         [](const testing::TestParamInfo<int>& info) {
                           // Test names allow only letters, digits and underscores and must be
                           // unique, so "AlphaBlendBlt 24" becomes AlphaBlendBlt_24 and two rows
                           // cannot share a name.
                           std::string name = Blitters()[info.param].name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
