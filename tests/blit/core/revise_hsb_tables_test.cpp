// ReviseHSB's loop of every table against the MMX table's, which on the 32-bit
// build is x87 arithmetic at 53-bit precision while the vector tables use SSE2
// doubles: the same bytes for every colour at a few settings (on the 32-bit
// build, where the two arithmetics differ; a sample natively), and for random
// settings, values at and past the ends of their ranges among them, on random
// pixels.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <limits>
#include <random>
#include <vector>

#include "tests/blit/core/row_tables.h"

namespace {

struct Setting {
  double hue, saturation;
  bool absolute;
};

class ReviseHsbTables : public qxtest::EveryTable {
 protected:
  // Runs both loops over `pixels` (one row) and compares.
  void Compare(const std::vector<uint8_t>& pixels, const Setting& s) {
    const int width = static_cast<int>(pixels.size() / 3);
    std::vector<uint8_t> expected = pixels, got = pixels;
    qx::kMmxLoops.reviseHsb(expected.data(), width, 1, 0, s.hue, s.saturation, s.absolute);
    Loops().reviseHsb(got.data(), width, 1, 0, s.hue, s.saturation, s.absolute);
    for (size_t i = 0; i < got.size(); ++i)
      ASSERT_EQ(int{got[i]}, int{expected[i]})
          << "hue " << s.hue << ", saturation " << s.saturation << ", absolute " << s.absolute
          << ": colour " << (i / 3) << " (bytes " << int{pixels[i / 3 * 3]} << " "
          << int{pixels[i / 3 * 3 + 1]} << " " << int{pixels[i / 3 * 3 + 2]} << ")";
  }
};

TEST_P(ReviseHsbTables, EveryColourAtFourSettings) {
  if (Loops().reviseHsb == qx::kMmxLoops.reviseHsb) GTEST_SKIP() << "the reference loop itself";
#if defined(__i386__)
  const uint32_t step = 1;
#else
  const uint32_t step = 61;
#endif
  const Setting settings[] = {
      {0.37, 0.0, false}, {0.8, 0.6, true}, {-0.25, 0.5, false}, {0.125, -0.4, false}};
  // Colours in blocks of 2^20, so no buffer is large.
  for (const Setting& s : settings) {
    for (uint32_t block = 0; block < (1u << 24); block += 1u << 20) {
      std::vector<uint8_t> pixels;
      for (uint32_t c = block; c < block + (1u << 20); c += step) {
        pixels.push_back(static_cast<uint8_t>(c));
        pixels.push_back(static_cast<uint8_t>(c >> 8));
        pixels.push_back(static_cast<uint8_t>(c >> 16));
      }
      Compare(pixels, s);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_P(ReviseHsbTables, RandomSettingsAndEdges) {
  std::mt19937 rng(31);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double edges[] = {0.0,     -0.0,  1.0,  -1.0,   0.5,    1e-310, -1e-310, 1e-300,
                          1e300,  -1e300, 4.5e15, 1e20, -1e20,  inf,    -inf,    nan,
                          0.99999999999999989, 2.0, -2.0, 1.0 / 3.0, 1e-17};
  auto pick = [&]() {
    if (rng() % 3 == 0) return edges[rng() % (sizeof edges / sizeof edges[0])];
    return std::uniform_real_distribution<double>(-3.0, 3.0)(rng);
  };
  for (int run = 0; run < 400; ++run) {
    const Setting s{pick(), rng() % 4 == 0 ? 0.0 : pick(), rng() % 3 == 0};
    std::vector<uint8_t> pixels(3 * 256);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = rng() % 8 == 0 ? static_cast<uint8_t>(rng() % 2 ? 0 : 255)
                                 : static_cast<uint8_t>(rng());
    Compare(pixels, s);
    if (HasFatalFailure()) return;
  }
}

#if defined(__i386__)
// A host that rounds its x87 arithmetic downward and has set the SSE control
// to round upward and flush denormals: the vector tables still give the x87
// loop's bytes, and both controls are as the host left them afterwards.
TEST_P(ReviseHsbTables, FollowTheHostsX87RoundingWhateverItsSseControl) {
  struct Controls {
    uint16_t x87;
    uint32_t sse;
    Controls() {
      __asm__ volatile("fnstcw %0" : "=m"(x87)::"memory");
      __asm__ volatile("stmxcsr %0" : "=m"(sse)::"memory");
    }
    ~Controls() {
      __asm__ volatile("fldcw %0" ::"m"(x87) : "memory");
      __asm__ volatile("ldmxcsr %0" ::"m"(sse) : "memory");
    }
  } saved;
  const uint16_t down = static_cast<uint16_t>((saved.x87 & ~0x0C00u) | 0x0400u);
  const uint32_t upFlush = (saved.sse & ~0x6000u) | 0x4000u | 0x8040u;
  __asm__ volatile("fldcw %0" ::"m"(down) : "memory");
  __asm__ volatile("ldmxcsr %0" ::"m"(upFlush) : "memory");
  std::mt19937 rng(5);
  for (int run = 0; run < 200; ++run) {
    const Setting s{std::uniform_real_distribution<double>(-2.0, 2.0)(rng),
                    run % 3 == 0 ? 0.0 : std::uniform_real_distribution<double>(-1.0, 1.0)(rng),
                    run % 4 == 0};
    std::vector<uint8_t> pixels(3 * 64);
    for (uint8_t& b : pixels) b = static_cast<uint8_t>(rng());
    Compare(pixels, s);
    if (HasFatalFailure()) return;
  }
  uint16_t x87;
  uint32_t sse;
  __asm__ volatile("fnstcw %0" : "=m"(x87)::"memory");
  __asm__ volatile("stmxcsr %0" : "=m"(sse)::"memory");
  EXPECT_EQ(x87, down);
  EXPECT_EQ(sse & ~0x3Fu, upFlush & ~0x3Fu) << "the SSE control was not put back";
}
#endif

QX_EVERY_TABLE(ReviseHsbTables);

}  // namespace
