// Natural cubic splines in single precision: the host writes the knots into
// arrays that InitSpline allocates, BuildSpline solves the tridiagonal system
// of the second derivatives (zero at both ends), CalcSpline evaluates.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "frame/fpu_scope.h"
#include "qx_utility.h"

namespace {

// An array of `count` floats, or null when the size does not fit.
float* NewFloats(int64_t count) {
  // Dividing the limit avoids an overflow in count * sizeof(float). The memory is not cleared.
  if (count < 1 || static_cast<uint64_t>(count) > PTRDIFF_MAX / sizeof(float)) return nullptr;
  return static_cast<float*>(malloc(static_cast<size_t>(count) * sizeof(float)));
}

// A zeroed curve fails this test, so building or evaluating one does nothing harmful.
bool Usable(const SplineCurve* curve) {
  return curve != nullptr && curve->segmentCount > 0 && curve->knotX != nullptr &&
         curve->knotY != nullptr && curve->coefB != nullptr && curve->coefC != nullptr &&
         curve->coefD != nullptr;
}

}  // namespace

extern "C" void QX_API DeleteSpline(SplineCurve* curve) {
  if (curve == nullptr) return;
  free(curve->knotX);
  free(curve->knotY);
  free(curve->coefB);
  free(curve->coefC);
  free(curve->coefD);
  // Clearing the pointers and the count makes a second call harmless and lets InitSpline reuse the
  // curve.
  memset(curve, 0, sizeof *curve);
}

// The curve must be zeroed or come from an earlier call, because a nonzero segmentCount makes its
// pointers be freed.
extern "C" int QX_API InitSpline(SplineCurve* curve, int segmentCount) {
  if (curve == nullptr) return 0;
  if (curve->segmentCount != 0) DeleteSpline(curve);
  // Below one segment there is no curve to hold: nothing is allocated.
  if (segmentCount < 1) return 0;
  const int64_t n = segmentCount;
  curve->segmentCount = segmentCount;
  // n segments have n + 1 knots but one set of coefficients each.
  curve->knotX = NewFloats(n + 1);
  curve->knotY = NewFloats(n + 1);
  curve->coefB = NewFloats(n);
  curve->coefC = NewFloats(n);
  curve->coefD = NewFloats(n);
  if (curve->knotX == nullptr || curve->knotY == nullptr || curve->coefB == nullptr ||
      curve->coefC == nullptr || curve->coefD == nullptr) {
    // Also frees a partial allocation, since free accepts null.
    DeleteSpline(curve);
    return 0;
  }
  return 1;
}

extern "C" void QX_API BuildSpline(SplineCurve* curve) {
  const qx::FpuScope fpu;
  if (!Usable(curve)) return;
  const int32_t n = curve->segmentCount;
  const float* kx = curve->knotX;
  const float* ky = curve->knotY;
  float* h = NewFloats(n);
  float* s = NewFloats(n);
  float* g = NewFloats(n);
  float* r = NewFloats(n);
  float* M = NewFloats(int64_t{n} + 1);
  if (h != nullptr && s != nullptr && g != nullptr && r != nullptr && M != nullptr) {
    for (int32_t i = 0; i < n; ++i) {
      h[i] = static_cast<float>(static_cast<double>(kx[i + 1]) - kx[i]);
      // Coincident abscissae: a very narrow segment instead of a zero divisor.
      if (h[i] == 0.0f) h[i] = 0.00001f;
      s[i] = static_cast<float>((static_cast<double>(ky[i + 1]) - ky[i]) / h[i]);
    }
    if (n >= 2) {
      g[1] = static_cast<float>(2.0 * (static_cast<double>(h[0]) + h[1]));
      r[1] = static_cast<float>(6.0 * (static_cast<double>(s[1]) - s[0]));
      for (int32_t k = 2; k < n; ++k) {
        const double hp = h[k - 1];
        g[k] = static_cast<float>(2.0 * (hp + h[k]) - hp * hp / g[k - 1]);
        r[k] = static_cast<float>(6.0 * (static_cast<double>(s[k]) - s[k - 1]) -
                                  hp * r[k - 1] / g[k - 1]);
      }
    }
    M[n] = 0.0f;
    M[0] = 0.0f;
    for (int32_t k = n - 1; k >= 1; --k)
      M[k] = static_cast<float>((static_cast<double>(r[k]) - static_cast<double>(h[k]) * M[k + 1]) /
                                g[k]);
    for (int32_t i = 0; i < n; ++i) {
      const double hi = h[i];
      curve->coefC[i] = static_cast<float>(M[i] * 0.5);
      curve->coefB[i] = static_cast<float>((static_cast<double>(ky[i + 1]) - ky[i]) * (1.0 / hi) -
                                           hi * (static_cast<double>(M[i]) * 0.33333334f +
                                                 static_cast<double>(M[i + 1]) * 0.16666667f));
      curve->coefD[i] =
          static_cast<float>((1.0 / (hi * 6.0)) * (static_cast<double>(M[i + 1]) - M[i]));
    }
  }
  free(h);
  free(s);
  free(g);
  free(r);
  free(M);
}

extern "C" float QX_API CalcSpline(SplineCurve* curve, float t) {
  const qx::FpuScope fpu;
  if (!Usable(curve)) return 0.0f;
  const int32_t n = curve->segmentCount;
  const float* kx = curve->knotX;
  int32_t i;
  if (t < kx[0]) {
    i = 0;
  } else if (t >= kx[n - 1]) {
    i = n - 1;
  } else {
    // kx[lo] <= t < kx[hi] holds throughout, so the search ends on a
    // segment holding t; with increasing knots it is the only one.
    int32_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
      const int32_t mid = lo + (hi - lo) / 2;
      const bool below = kx[mid] <= t;
      lo = below ? mid : lo;
      hi = below ? hi : mid;
    }
    if (!(kx[lo] <= t && t < kx[lo + 1])) return 0.0f;  // a NaN in t or the knots
    i = lo;
  }
  const double u = static_cast<double>(t) - kx[i];
  return static_cast<float>(curve->knotY[i] + curve->coefB[i] * u + curve->coefC[i] * u * u +
                            curve->coefD[i] * u * u * u);
}
