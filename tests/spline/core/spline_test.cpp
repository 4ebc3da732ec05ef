#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "qx_utility.h"

namespace {

struct Curve {
  SplineCurve c;
  Curve() { memset(&c, 0, sizeof c); }
  ~Curve() { DeleteSpline(&c); }
  bool Knots(const std::vector<float>& x, const std::vector<float>& y) {
    if (!InitSpline(&c, static_cast<int>(x.size()) - 1)) return false;
    for (size_t i = 0; i < x.size(); ++i) {
      c.knotX[i] = x[i];
      c.knotY[i] = y[i];
    }
    BuildSpline(&c);
    return true;
  }
  float At(float t) { return CalcSpline(&c, t); }
};

bool IsZero(const SplineCurve& c) {
  SplineCurve zero;
  memset(&zero, 0, sizeof zero);
  return memcmp(&c, &zero, sizeof c) == 0;
}

// The natural spline in double precision, by a different route: the full
// (n + 1) x (n + 1) system for the second derivatives solved by Gaussian
// elimination, evaluated in the symmetric two-cubic form.
struct DoubleSpline {
  static constexpr int kMax = 32;
  int n;  // segments
  double x[kMax], y[kMax], m[kMax];
  DoubleSpline(const std::vector<float>& xs, const std::vector<float>& ys)
      : n(static_cast<int>(xs.size()) - 1) {
    double a[kMax][kMax + 1] = {};
    for (int i = 0; i <= n; ++i) {
      x[i] = xs[i];
      y[i] = ys[i];
    }
    a[0][0] = 1;
    a[n][n] = 1;
    for (int k = 1; k < n; ++k) {
      const double h0 = x[k] - x[k - 1], h1 = x[k + 1] - x[k];
      a[k][k - 1] = h0;
      a[k][k] = 2 * (h0 + h1);
      a[k][k + 1] = h1;
      a[k][n + 1] = 6 * ((y[k + 1] - y[k]) / h1 - (y[k] - y[k - 1]) / h0);
    }
    for (int col = 0; col <= n; ++col)
      for (int row = col + 1; row <= n; ++row) {
        const double f = a[row][col] / a[col][col];
        for (int j = col; j <= n + 1; ++j) a[row][j] -= f * a[col][j];
      }
    for (int row = n; row >= 0; --row) {
      double v = a[row][n + 1];
      for (int j = row + 1; j <= n; ++j) v -= a[row][j] * m[j];
      m[row] = v / a[row][row];
    }
  }
  double At(double t) const {
    int i = 0;
    while (i + 1 < n && t >= x[i + 1]) ++i;
    const double h = x[i + 1] - x[i], l = x[i + 1] - t, r = t - x[i];
    return m[i] * l * l * l / (6 * h) + m[i + 1] * r * r * r / (6 * h) +
           (y[i] / h - m[i] * h / 6) * l + (y[i + 1] / h - m[i + 1] * h / 6) * r;
  }
};

TEST(Spline, WorkedExample) {
  Curve k;
  ASSERT_TRUE(k.Knots({0, 1, 2}, {0, 1, 0}));
  EXPECT_EQ(k.c.coefB[0], 1.5f);
  EXPECT_EQ(k.c.coefC[0], 0.0f);
  EXPECT_EQ(k.c.coefD[0], -0.5f);
  EXPECT_EQ(k.c.coefC[1], -1.5f);  // M[1] = -3
  EXPECT_EQ(k.c.coefD[1], 0.5f);
  EXPECT_EQ(k.At(0.5f), 0.6875f);
  EXPECT_EQ(k.At(1.5f), 0.6875f);
  EXPECT_EQ(k.At(1.0f), 1.0f);  // exactly knotX[n - 1]: knotY[n - 1]
  EXPECT_EQ(k.At(-1.0f), -1.0f);  // segment 0 continued to the left
  // Segment 1 continued to the right: 1 + b u - 1.5 u^2 + 0.5 u^3 at u = 2.
  const double b1 = k.c.coefB[1];
  EXPECT_NEAR(k.At(3.0f), 1 + 2 * b1 - 6 + 4, 1e-6);
  EXPECT_NEAR(k.At(3.0f), -1.0, 1e-6);
}

TEST(Spline, RandomKnotsMatchADoublePrecisionSolution) {
  srand(4711);
  for (int trial = 0; trial < 5; ++trial) {
    SCOPED_TRACE(trial);
    const int knots = 3 + trial * 4;
    std::vector<float> xf, yf;
    float x = static_cast<float>(rand() % 100) / 10.0f;
    for (int i = 0; i < knots; ++i) {
      xf.push_back(x);
      yf.push_back(static_cast<float>(rand() % 2000 - 1000) / 100.0f);
      x += 0.25f + static_cast<float>(rand() % 300) / 100.0f;
    }
    Curve k;
    ASSERT_TRUE(k.Knots(xf, yf));
    const DoubleSpline ref(xf, yf);
    for (int i = 0; i < knots; ++i) EXPECT_NEAR(k.At(xf[i]), yf[i], 1e-4) << "knot " << i;
    for (int s = 0; s <= 200; ++s) {
      const double t = xf.front() + (static_cast<double>(xf.back()) - xf.front()) * s / 200.0;
      EXPECT_NEAR(k.At(static_cast<float>(t)), ref.At(static_cast<float>(t)), 2e-5) << "t " << t;
    }
  }
}

// The b coefficients take 1/3 and 1/6 rounded to single precision. These
// knots make every product exact, so the one rounding at the store shows
// the constants: with 1/3 and 1/6 in double the floats come out different.
TEST(Spline, FirstOrderTermUsesSinglePrecisionThirdAndSixth) {
  struct Row {
    const char* name;
    std::vector<float> x, y;
    int segment;
    float b;
  } rows[] = {
      // M = {0, 0.5, 0}: b[1] = 0.5 - 2 x 0.5 x third.
      {"third", {0, 1, 3}, {-3, -3, -2}, 1, 0.5f - 0.33333334f},
      // M = {0, 0.6f, 0}: b[0] = -4 x 0.6f x sixth.
      {"sixth", {0, 4, 5}, {-3, -3, -2}, 0,
       static_cast<float>(-4.0 * static_cast<double>(0.6f) * static_cast<double>(0.16666667f))},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Curve k;
    ASSERT_TRUE(k.Knots(r.x, r.y));
    EXPECT_EQ(k.c.coefB[r.segment], r.b);
  }
}

TEST(Spline, OneSegmentIsAStraightLine) {
  Curve k;
  ASSERT_TRUE(k.Knots({2, 6}, {1, 3}));
  EXPECT_EQ(k.c.coefB[0], 0.5f);
  EXPECT_EQ(k.c.coefC[0], 0.0f);
  EXPECT_EQ(k.c.coefD[0], 0.0f);
  EXPECT_EQ(k.At(4), 2.0f);
  EXPECT_EQ(k.At(0), 0.0f);   // left of the first knot
  EXPECT_EQ(k.At(10), 5.0f);  // right of the last knot
}

TEST(Spline, CoincidentAbscissaeMakeANarrowSegment) {
  Curve k;
  ASSERT_TRUE(k.Knots({0, 1, 1, 2}, {0, 1, 2, 1}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(isfinite(k.c.coefB[i]) && isfinite(k.c.coefC[i]) && isfinite(k.c.coefD[i])) << i;
  }
  // The middle segment is 0.00001 wide: its slope is the rise over that width.
  const double h = 0.00001f;
  const double b = k.c.coefB[1], c = k.c.coefC[1], d = k.c.coefD[1];
  EXPECT_NEAR(1 + b * h + c * h * h + d * h * h * h, 2.0, 1e-3);
  EXPECT_EQ(k.At(0), 0.0f);
  EXPECT_EQ(k.At(1), 2.0f);  // t >= knotX[n - 1]: the last segment
  EXPECT_TRUE(isfinite(k.At(0.5f)));
  EXPECT_NEAR(k.At(2), 1.0f, 1e-2);
}

TEST(Spline, NoSegmentForTGivesZero) {
  Curve k;
  const float nan = nanf("");
  ASSERT_TRUE(k.Knots({0, 1, 2, 3}, {5, 5, 5, 5}));
  k.c.knotX[1] = nan;
  EXPECT_EQ(k.At(1.0f), 0.0f);
  EXPECT_EQ(k.At(2.5f), 5.0f);
}

// The segment the scan over the knots picks for t, as CalcSpline always
// chose it: the first one whose knots bracket t, the end segments beyond the
// knots, -1 for none.
int ScannedSegment(const std::vector<float>& kx, float t) {
  const int n = static_cast<int>(kx.size()) - 1;
  if (t < kx[0]) return 0;
  if (t >= kx[n - 1]) return n - 1;
  for (int k = 0; k + 1 < n; ++k)
    if (kx[k] <= t && t < kx[k + 1]) return k;
  return -1;
}

// Knots that increase (some of them equal, some a float step apart), from one
// segment to thousands, sampled between, on and beside every knot and far
// outside: CalcSpline picks the segment the scan picked. Each segment's value
// is made its own index, so the result names the segment.
TEST(Spline, SearchPicksTheSegmentOfTheScan) {
  std::mt19937 rng(4096);
  const float inf = INFINITY, nan = nanf("");
  for (int n : {1, 2, 3, 4, 7, 8, 9, 33, 100, 1000, 4096}) {
    std::vector<float> kx(n + 1);
    float x = std::uniform_real_distribution<float>(-100, 100)(rng);
    for (float& k : kx) {
      k = x;
      const unsigned kind = rng() % 8;
      x = kind == 0 ? x : kind == 1 ? nextafterf(x, inf) : x + std::uniform_real_distribution<float>(0.001f, 3)(rng);
    }
    Curve k;
    ASSERT_TRUE(k.Knots(kx, std::vector<float>(n + 1, 0)));
    for (int i = 0; i < n; ++i) {
      k.c.knotY[i] = static_cast<float>(i);
      k.c.coefB[i] = k.c.coefC[i] = k.c.coefD[i] = 0;
    }
    std::vector<float> ts = {nan, kx[0] - 1000, kx[n] + 1000};
    for (float knot : kx)
      for (float t : {knot, nextafterf(knot, -inf), nextafterf(knot, inf)}) ts.push_back(t);
    for (int i = 0; i < 200; ++i)
      ts.push_back(std::uniform_real_distribution<float>(kx[0] - 1, kx[n] + 1)(rng));
    for (float t : ts) {
      const int want = ScannedSegment(kx, t);
      ASSERT_EQ(k.At(t), want < 0 ? 0.0f : static_cast<float>(want)) << n << " segments, t " << t;
    }
  }
}

TEST(Spline, InitAndDelete) {
  Curve k;
  EXPECT_EQ(InitSpline(nullptr, 3), 0);
  ASSERT_EQ(InitSpline(&k.c, 3), 1);
  EXPECT_EQ(k.c.segmentCount, 3);
  ASSERT_NE(k.c.knotX, nullptr);
  k.c.knotX[3] = 1;  // four knots
  k.c.coefD[2] = 1;  // three coefficients
  ASSERT_EQ(InitSpline(&k.c, 7), 1);  // the old arrays are freed
  EXPECT_EQ(k.c.segmentCount, 7);
  k.c.knotY[7] = 1;
  // Below one segment: nothing allocated, and the arrays in use are released.
  for (int n : {0, -5}) {
    EXPECT_EQ(InitSpline(&k.c, n), 0);
    EXPECT_TRUE(IsZero(k.c));
  }
  DeleteSpline(&k.c);
  EXPECT_TRUE(IsZero(k.c));
  DeleteSpline(nullptr);
  BuildSpline(nullptr);
  BuildSpline(&k.c);
  EXPECT_EQ(CalcSpline(nullptr, 1), 0.0f);
  EXPECT_EQ(CalcSpline(&k.c, 1), 0.0f);
}

// In a 32-bit process these arrays cannot all be had: the record is left empty.
TEST(Spline, InitThatRunsOutOfMemoryLeavesTheRecordEmpty) {
  if (sizeof(void*) != 4) GTEST_SKIP() << "needs a 32-bit address space";
  for (int n : {0x3FFFFFFF, 400000000}) {
    SCOPED_TRACE(n);
    Curve k;
    ASSERT_EQ(InitSpline(&k.c, 2), 1);
    EXPECT_EQ(InitSpline(&k.c, n), 0);
    EXPECT_TRUE(IsZero(k.c));
  }
}

}  // namespace
