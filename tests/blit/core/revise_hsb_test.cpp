/*
 * Checks ReviseHSB on 24-bit surfaces against a slow model that works on one pixel at a time in
 * plain doubles. The model unpacks a pixel into ints, turns its hue through HSV, then raises or
 * lowers its saturation, and cuts the channels to bytes only at the end. Random rectangles and one
 * surface built for the lowering stage are compared with it byte for byte, while a table of single
 * pixels pins the results worked out by hand. Tests that select a row table or an x87 precision
 * put the earlier one back, since both settings outlive the test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <math.h>

#include <algorithm>
#include <random>

#include "blit/row_loops.h"
#include "frame/cpu_dispatch.h"
#include "tests/support/surface_fixture.h"

#if defined(_WIN32) && defined(__i386__)
#include <float.h>
#endif

namespace {

using qxtest::FirstDifference;
using qxtest::EitherGuard;
using qxtest::TestSurface;

// The models compute in plain doubles. On x87 that takes 53-bit precision,
// which the tests set while they run; the library sets it for itself.
class ReviseHSBTest : public testing::Test {
#if defined(_WIN32) && defined(__i386__)
 protected:
  // A zero mask makes _controlfp read the control word without changing it. Only the precision
  // bits are kept, so TearDown restores those and leaves rounding and exception masks alone.
  void SetUp() override { saved_ = _controlfp(0, 0) & _MCW_PC; _controlfp(_PC_53, _MCW_PC); }
  void TearDown() override { _controlfp(saved_, _MCW_PC); }

 private:
  unsigned saved_ = 0;
#endif
};

// Channels are ints because the saturation stages can leave 0 to 255; Revise wraps them at the
// very end.
struct Pixel {
  int r, g, b;
};
bool operator==(const Pixel& a, const Pixel& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
  return os << "(r " << p.r << ", g " << p.g << ", b " << p.b << ")";
}

int Trunc(double v) { return static_cast<int>(v); }
// Rounds halves up for the non-negative values it meets: 0.5 gives 127.5 + 0.5 = 128.
int AsByte(double c) { return Trunc(c * 255.0 + 0.5); }

// Hexcone HSV of a pixel, hue in turns.
void ToHsv(const Pixel& px, double* h, double* s, double* v) {
  const double inv = 1.0 / 255.0;
  const double r = px.r * inv, g = px.g * inv, b = px.b * inv;
  *v = std::max(r, std::max(g, b));
  const double delta = *v - std::min(r, std::min(g, b));
  *h = 0;
  *s = *v == 0 ? 0 : delta / *v;
  // Grey and black stop here with hue 0 and saturation 0; going on would divide by a delta of 0.
  if (*s == 0) return;
  const double rc = (*v - r) / delta, gc = (*v - g) / delta, bc = (*v - b) / delta;
  // The largest channel picks the base, red winning ties and then green. For (200, 100, 50) delta
  // is 150/255, rc is 0, gc 2/3 and bc 1, so sixths is 1/3 and the hue 1/18 of a turn. Under red
  // the value is negative when blue exceeds green, hence the added turn below.
  double sixths = r == *v ? bc - gc : g == *v ? 2 + rc - bc : 4 + gc - rc;
  *h = sixths * (1.0 / 6.0);
  if (*h < 0) *h += 1;
}

Pixel FromHsv(double h, double s, double v) {
  if (s == 0) return Pixel{AsByte(v), AsByte(v), AsByte(v)};
  // Subtracting the floor brings any number of turns, negative ones too, into one turn: -0.75
  // becomes 0.25, u is 1.5 and f is 0.5. For full red that is sector 1 with red q = 0.5, green V =
  // 1 and blue p = 0, or (128, 255, 0).
  const double u = (h - floor(h)) * 6, f = u - floor(u);
  const double values[4] = {v, v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))};  // V p q t
  // For each sector, which of V, p, q, t the red, green and blue take.
  static const int pick[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};
  // The remainder is needed: for a hue of -1e-20 the subtraction of the floor rounds to exactly
  // 1.0, so u is 6, one past the last sector, and must wrap to sector 0.
  const int* k = pick[Trunc(u) % 6];
  return Pixel{AsByte(values[k[0]]), AsByte(values[k[1]]), AsByte(values[k[2]])};
}

// In absolute mode only the brightest channel of the pixel survives, so greys are tinted as well.
// In relative mode the saturation argument is ignored here and left to the later stages.
Pixel TurnHue(const Pixel& px, double hue, double saturation, bool absolute) {
  double h, s, v;
  ToHsv(px, &h, &s, &v);
  if (absolute) return FromHsv(hue, saturation, v);
  return FromHsv(h + hue, s, v);
}

Pixel RaiseSaturation(Pixel px, double amount) {
  // Largest: green, unless red is strictly greater; blue only when strictly
  // greater than that. Smallest likewise.
  int* channels[3] = {&px.r, &px.g, &px.b};
  // If red equals green, both picks start at green, and a differing blue then moves exactly one of
  // them. So hi and lo differ for every pixel that is not grey, and mid ends on the third channel.
  int hi = px.r > px.g ? 0 : 1;
  if (px.b > *channels[hi]) hi = 2;
  int lo = px.r < px.g ? 0 : 1;
  if (px.b < *channels[lo]) lo = 2;
  // A grey pixel would have hi equal to lo and divide by zero in the ratio.
  if (px.r == px.g && px.g == px.b) return px;
  int mid = 0;
  while (mid == hi || mid == lo) ++mid;
  const int top = *channels[hi], bottom = *channels[lo], middle = *channels[mid];
  if (top == 255 || bottom == 0) return px;
  // The smaller distance limits both ends, so an amount up to 1 cannot push either past 0 or 255.
  // For (200, 100, 50) at amount 1 the room is min(55, 50) = 50, the ends become 250 and 0, and
  // the middle keeps its ratio of 1/3: Trunc(83.3 + 0.5) = 83.
  const int room = std::min(255 - top, bottom);
  const double ratio = static_cast<double>(middle - bottom) / (top - bottom);
  const int k = Trunc(room * amount + 0.5);
  *channels[hi] = top + k;
  *channels[lo] = bottom - k;
  *channels[mid] = bottom - k + Trunc((top - bottom + 2 * k) * ratio + 0.5);
  return px;
}

Pixel LowerSaturation(const Pixel& px, double amount) {
  const double avg = (px.r + px.g + px.b) * (1.0 / 3.0);
  // Truncation goes toward zero, so channels above the average round differently from those below.
  // For (200, 100, 50) at amount 1 the average is 116.67: 200 moves by Trunc(-82.83) = -82 to 118,
  // while 100 and 50 both reach 117.
  auto move = [&](int c) { return c + Trunc((avg - c) * amount + 0.5); };
  return Pixel{move(px.r), move(px.g), move(px.b)};
}

// The order matters, as each stage works on the rounded ints of the one before. An absolute call
// with positive saturation uses it twice: (200, 100, 50) at hue 0.5 and saturation 0.5 becomes
// (100, 200, 200), then the raise with k = 28 gives (72, 228, 228).
Pixel Revise(Pixel px, double hue, double saturation, bool absolute) {
  if (hue != 0) px = TurnHue(px, hue, saturation, absolute);
  if (saturation > 0) px = RaiseSaturation(px, saturation);
  if (saturation < 0) px = LowerSaturation(px, -saturation);
  return Pixel{px.r & 0xFF, px.g & 0xFF, px.b & 0xFF};
}

// Pixel bytes lie in memory as blue, green, red.
Pixel Get(TestSurface& s, int x, int y) {
  const BYTE* p = s.Pixel(x, y);
  return Pixel{p[2], p[1], p[0]};
}
void Put(TestSurface& s, int x, int y, const Pixel& px) {
  s.SetPixel(x, y, static_cast<BYTE>(px.b), static_cast<BYTE>(px.g), static_cast<BYTE>(px.r));
}

Pixel ReviseOne(const Pixel& px, double hue, double saturation, int absolute) {
  TestSurface s(EitherGuard(1, 1, 24), 1);
  Put(s, 0, 0, px);
  ReviseHSB(s.get(), 0, 0, 1, 1, hue, saturation, 0.0, absolute);
  return Get(s, 0, 0);
}

TEST_F(ReviseHSBTest, MatchesModelOnRandomSurfaces) {
  std::mt19937 rng(5150);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  for (int iter = 0; iter < 300; ++iter) {
    const int sw = pick(1, 13), sh = pick(1, 8);
    TestSurface s(EitherGuard(sw, sh, 24), 300 + iter), e(EitherGuard(sw, sh, 24), 300 + iter);
    // Some grey, some saturated pixels and some with a channel at 0 or 255.
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        BYTE* p = s.Pixel(x, y);
        const int kind = pick(0, 5);
        if (kind == 0) p[1] = p[2] = p[0];
        if (kind == 1) p[pick(0, 2)] = 0;
        if (kind == 2) p[pick(0, 2)] = 255;
        memcpy(e.Pixel(x, y), p, 3);
      }
    const bool absolute = pick(0, 3) == 0;
    const double hues[] = {0.0, 0.5, 1.0, -0.75, 1.25, 1.0 / 3.0, real(-2, 2), real(0, 1)};
    const double hue = hues[pick(0, 7)];
    double saturation;
    // An absolute saturation is an HSV saturation and stays within 0 to 1; a relative one may be
    // negative, which selects lowering.
    if (absolute) {
      const double choices[] = {0.0, 1.0, 0.5, real(0, 1)};
      saturation = choices[pick(0, 3)];
    } else {
      const double choices[] = {0.0, 1.0, -1.0, 0.5, -0.5, real(-1, 1)};
      saturation = choices[pick(0, 5)];
    }
    // The rectangle may start left of or above the surface, run past it, miss it, or have no or
    // negative size. The model loops then skip what Contains rejects, which is the clipping
    // expected of ReviseHSB.
    const int x = pick(-4, sw + 1), y = pick(-4, sh + 1), w = pick(-2, 15), h = pick(-2, 10);
    for (int q = 0; q < h; ++q)
      for (int p = 0; p < w; ++p)
        if (e.Contains(x + p, y + q)) Put(e, x + p, y + q, Revise(Get(e, x + p, y + q), hue, saturation, absolute));
    // The brightness is random because it must not matter, and absolute takes values from 1 to 9
    // because any of them must count as true.
    ReviseHSB(s.get(), x, y, w, h, hue, saturation, real(-1, 1), absolute ? pick(1, 9) : 0);
    SCOPED_TRACE(testing::Message() << "iter " << iter << " surface " << sw << "x" << sh << " rect " << x
                                    << "," << y << " " << w << "x" << h << " hue " << hue
                                    << " saturation " << saturation << " absolute " << absolute);
    ASSERT_EQ(FirstDifference(s.Snapshot(), e.Snapshot()), -1);
  }
}

// A rectangle large enough for the table of lowered bytes holds every pair of
// a byte and a pixel sum, the byte in each channel in turn, and gives the
// model's bytes on every table of row loops, at amounts in and out of range.
TEST_F(ReviseHSBTest, LoweringByTableMatchesTheModelForEveryByteAndSum) {
  constexpr int w = 256, h = 512;  // past the table's threshold
  auto everyPair = [](TestSurface& s) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The other two channels share a sum of 0 to 510: for y = 300 they are 255 and 45, and
        // with x = 10 the pixel sum is 310.
        const int rest = y % 511, other = std::min(rest, 255);
        const int c[3] = {x, other, rest - other};
        const int turn = y % 3;
        s.SetPixel(x, y, static_cast<BYTE>(c[turn]), static_cast<BYTE>(c[(turn + 1) % 3]),
              static_cast<BYTE>(c[(turn + 2) % 3]));
      }
  };
  const qx::RowTable saved = qx::CurrentRowTable();
  for (double amount : {0.25, 1.0 / 3.0, 0.5, 0.999, 1.0, 2.75, 1e9, 4.9e-324}) {
    TestSurface e(EitherGuard(w, h, 24), 1);
    everyPair(e);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Put(e, x, y, Revise(Get(e, x, y), 0.0, -amount, false));
    for (qx::RowTable table : {qx::RowTable::kMmx, qx::RowTable::kSse2, qx::RowTable::kAvx2}) {
      // A table that UseRowTable refuses is passed over, so a run may cover fewer than three.
      if (!qx::UseRowTable(table)) continue;
      TestSurface s(EitherGuard(w, h, 24), 1);
      everyPair(s);
      ReviseHSB(s.get(), 0, 0, w, h, 0.0, -amount, 0.0, 0);
      SCOPED_TRACE(testing::Message() << qx::InfoOf(table).name << " amount " << amount);
      // EXPECT rather than ASSERT, since an early return would skip the restoring of the saved
      // table below.
      EXPECT_EQ(FirstDifference(s.Snapshot(), e.Snapshot()), -1);
    }
  }
  qx::UseRowTable(saved);
}

// Single pixels whose results follow by hand.
TEST_F(ReviseHSBTest, PixelTable) {
  struct Row {
    const char* name;
    Pixel in;
    double hue, saturation;
    int absolute;
    Pixel out;
  };
  const Row rows[] = {
      {"red turned half a turn is cyan", {255, 0, 0}, 0.5, 0, 0, {0, 255, 255}},
      {"a quarter turn of red", {255, 0, 0}, 0.25, 0, 0, {128, 255, 0}},
      {"1.25 turns act as 0.25", {255, 0, 0}, 1.25, 0, 0, {128, 255, 0}},
      {"-0.75 turns act as 0.25", {255, 0, 0}, -0.75, 0, 0, {128, 255, 0}},
      {"a hair below a whole turn stays red", {255, 0, 0}, -1e-20, 0, 0, {255, 0, 0}},
      {"grey stays grey", {90, 90, 90}, 0.37, 0, 0, {90, 90, 90}},
      {"black stays black", {0, 0, 0}, 0.5, 0, 0, {0, 0, 0}},
      {"absolute 1.0 tints red", {200, 100, 50}, 1.0, 1.0, 1, {200, 0, 0}},
      {"absolute, saturation 0: grey at the brightest channel", {200, 100, 50}, 0.5, 0, 1, {200, 200, 200}},
      {"absolute 0.5 at saturation 0.5, then raised by half the room", {200, 100, 50}, 0.5, 0.5, 1, {72, 228, 228}},
      {"absolute hue 0 does no hue stage", {200, 100, 50}, 0.0, 0.0, 1, {200, 100, 50}},
      {"saturation 1", {200, 100, 50}, 0, 1.0, 0, {250, 83, 0}},
      {"saturation -1", {200, 100, 50}, 0, -1.0, 0, {118, 117, 117}},
      {"saturation 0.5", {200, 100, 50}, 0, 0.5, 0, {225, 92, 25}},
      {"a channel at 255 keeps a raise out", {255, 100, 50}, 0, 1.0, 0, {255, 100, 50}},
      {"a channel at 0 keeps a raise out", {200, 100, 0}, 0, 1.0, 0, {200, 100, 0}},
      {"equal channels keep a raise out", {77, 77, 77}, 0, 1.0, 0, {77, 77, 77}},
      {"nothing to do", {12, 34, 56}, 0, 0, 0, {12, 34, 56}},
      // Out of range: the bytes wrap modulo 256 instead of being clamped.
      {"saturation 3 wraps", {200, 100, 50}, 0, 3.0, 0, {(200 + 150) & 0xFF, 50, (50 - 150) & 0xFF}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ReviseOne(r.in, r.hue, r.saturation, r.absolute), r.out);
  }
}

// A whole turn gives every pixel back, up to one step of rounding; the
// brightness argument changes nothing.
TEST_F(ReviseHSBTest, WholeTurnAndBrightness) {
  TestSurface s(EitherGuard(16, 16, 24), 9), t(EitherGuard(16, 16, 24), 9), u(EitherGuard(16, 16, 24), 9);
  ReviseHSB(s.get(), 0, 0, 16, 16, 1.0, 0.0, 0.0, 0);
  // The untouched pixels come from t, which relies on s and t starting alike, and must be taken
  // before the next call changes t.
  const std::vector<BYTE> after = s.Snapshot(), before = t.Snapshot();
  for (size_t i = 0; i < after.size(); ++i) ASSERT_LE(abs(after[i] - before[i]), 1) << "byte " << i;
  ReviseHSB(t.get(), 2, 3, 9, 9, 0.3, -0.4, 0.0, 0);
  ReviseHSB(u.get(), 2, 3, 9, 9, 0.3, -0.4, 0.9, 0);
  EXPECT_EQ(t.Snapshot(), u.Snapshot());
}

TEST_F(ReviseHSBTest, RefusedCallsChangeNothing) {
  // The rectangle and settings would change a 24-bit surface, so the depth alone is the reason for
  // refusal.
  for (int bits : {8, 32, 16}) {
    SCOPED_TRACE(bits);
    TestSurface s(EitherGuard(5, 4, bits), 2);
    const std::vector<BYTE> before = s.Snapshot();
    ReviseHSB(s.get(), 0, 0, 5, 4, 0.5, 0.5, 0.0, 0);
    EXPECT_EQ(s.Snapshot(), before);
  }
  TestSurface s(EitherGuard(5, 4, 24), 2);
  const std::vector<BYTE> before = s.Snapshot();
  ReviseHSB(s.get(), 6, 0, 5, 4, 0.5, 0.5, 0.0, 0);    // refused by the clip
  ReviseHSB(s.get(), -5, 0, 5, 4, 0.5, 0.5, 0.0, 0);   // wholly left
  ReviseHSB(s.get(), 0, 0, 0, 4, 0.5, 0.5, 0.0, 0);    // no width
  EXPECT_EQ(s.Snapshot(), before);
  // Passes by returning without a crash; there is nothing to compare.
  ReviseHSB(nullptr, 0, 0, 5, 4, 0.5, 0.5, 0.0, 0);
}

#if defined(_WIN32) && defined(__i386__)
// The host's x87 precision must not change the bytes, and is put back.
TEST(ReviseHSBPrecision, SameBytesAtEveryHostPrecision) {
  // A plain TEST, because the loop sets each precision itself and restores the host's before the
  // comparisons.
  const unsigned saved = _controlfp(0, 0) & _MCW_PC;
  std::vector<BYTE> results[3];
  const unsigned settings[3] = {_PC_64, _PC_53, _PC_24};
  for (int i = 0; i < 3; ++i) {
    TestSurface s(EitherGuard(97, 61, 24), 4);
    _controlfp(settings[i], _MCW_PC);
    // The two calls together pass through the hue stage and both the raising and the lowering of
    // saturation.
    ReviseHSB(s.get(), 0, 0, 97, 61, 0.123456789, 0.3, 0.0, 0);
    ReviseHSB(s.get(), 0, 0, 97, 61, -0.61, -0.7, 0.0, 0);
    EXPECT_EQ(_controlfp(0, 0) & _MCW_PC, settings[i]);
    results[i] = s.Snapshot();
  }
  _controlfp(saved, _MCW_PC);
  EXPECT_EQ(FirstDifference(results[0], results[1]), -1);
  EXPECT_EQ(FirstDifference(results[2], results[1]), -1);
}
#endif

}  // namespace
