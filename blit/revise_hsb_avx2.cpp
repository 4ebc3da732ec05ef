// ReviseHSB's hue turn on AVX doubles, four pixels a step, for the AVX2 table.
// Every lane does the scalar loop's operations in its order (no fused
// multiply-add: the file is built with -mavx2 only), and every branch of the
// scalar loop becomes a selection between both results, so each byte is the
// scalar loop's. The row's last pixels and the saturation passes run the
// scalar loops of revise_hsb_loops.h, built here for SSE doubles. The grey
// lanes divide by zero, which raises no exception: DoublePrecision masks them.
#include <immintrin.h>

#include "blit/revise_hsb_loops.h"
#include "blit/row_loops.h"

namespace {

inline __m256d Select(__m256d mask, __m256d yes, __m256d no) {
  return _mm256_blendv_pd(no, yes, mask);
}

inline __m256d Set(double v) { return _mm256_set1_pd(v); }

// Floor of the scalar loop, lane by lane.
inline __m256d Floor4(__m256d x) {
  const __m256d two52 = Set(kTwo52);
  const __m256d inRange = _mm256_and_pd(_mm256_cmp_pd(x, two52, _CMP_LT_OQ),
                                        _mm256_cmp_pd(x, Set(-kTwo52), _CMP_GT_OQ));
  const __m256d up = _mm256_sub_pd(_mm256_add_pd(x, two52), two52);
  const __m256d down = _mm256_add_pd(_mm256_sub_pd(x, two52), two52);
  const __m256d nearest = Select(_mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_GE_OQ), up, down);
  const __m256d floor =
      _mm256_sub_pd(nearest, _mm256_and_pd(_mm256_cmp_pd(nearest, x, _CMP_GT_OQ), Set(1.0)));
  return Select(inRange, floor, x);
}

// Trunc of the scalar loop, lane by lane, as four int32.
inline __m128i Trunc4(__m256d v) {
  const __m256d ok = _mm256_and_pd(_mm256_cmp_pd(v, Set(-2147483647.0), _CMP_GT_OQ),
                                   _mm256_cmp_pd(v, Set(2147483647.0), _CMP_LT_OQ));
  // The low 32 bits of v + 1.5 x 2^52 hold the nearest integer.
  const __m256i bits = _mm256_castpd_si256(_mm256_add_pd(v, Set(kIntBias)));
  const __m128i n = _mm256_castsi256_si128(
      _mm256_permutevar8x32_epi32(bits, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
  const __m256d nd = _mm256_cvtepi32_pd(n);
  const __m256d zero = _mm256_setzero_pd(), one = Set(1.0);
  const __m256d back = _mm256_and_pd(
      _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ), _mm256_cmp_pd(nd, v, _CMP_GT_OQ)), one);
  const __m256d forth = _mm256_and_pd(
      _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_LT_OQ), _mm256_cmp_pd(nd, v, _CMP_LT_OQ)), one);
  const __m256d t = _mm256_add_pd(_mm256_sub_pd(nd, back), forth);
  return _mm256_cvttpd_epi32(_mm256_and_pd(ok, t));
}

// floor(c * 255 + 0.5) as bytes (the low byte of each int32).
inline __m128i ToBytes4(__m256d c) {
  return Trunc4(_mm256_add_pd(_mm256_mul_pd(c, Set(255.0)), Set(0.5)));
}

void TurnHue4(const Rect& rect, double hue, double saturation, bool absolute) {
  const __m256d inv255 = Set(kInv255), zero = _mm256_setzero_pd(), one = Set(1.0);
  BYTE* row = rect.bottom;
  for (int i = 0; i < rect.height; ++i, row += rect.stride) {
    BYTE* p = row;
    int j = 0;
    for (; j + 4 <= rect.width; j += 4, p += 12) {
      const __m256d r = _mm256_mul_pd(_mm256_setr_pd(p[2], p[5], p[8], p[11]), inv255);
      const __m256d g = _mm256_mul_pd(_mm256_setr_pd(p[1], p[4], p[7], p[10]), inv255);
      const __m256d b = _mm256_mul_pd(_mm256_setr_pd(p[0], p[3], p[6], p[9]), inv255);
      const __m256d v = _mm256_max_pd(_mm256_max_pd(r, g), b);
      const __m256d m = _mm256_min_pd(_mm256_min_pd(r, g), b);
      const __m256d delta = _mm256_sub_pd(v, m);
      const __m256d lit = _mm256_cmp_pd(v, zero, _CMP_NEQ_OQ);
      __m256d s = _mm256_and_pd(lit, _mm256_div_pd(delta, v));
      const __m256d tinted = _mm256_and_pd(lit, _mm256_cmp_pd(s, zero, _CMP_NEQ_OQ));
      const __m256d rc = _mm256_div_pd(_mm256_sub_pd(v, r), delta);
      const __m256d gc = _mm256_div_pd(_mm256_sub_pd(v, g), delta);
      const __m256d bc = _mm256_div_pd(_mm256_sub_pd(v, b), delta);
      __m256d h = Select(
          _mm256_cmp_pd(r, v, _CMP_EQ_OQ), _mm256_sub_pd(bc, gc),
          Select(_mm256_cmp_pd(g, v, _CMP_EQ_OQ), _mm256_sub_pd(_mm256_add_pd(Set(2.0), rc), bc),
                 _mm256_sub_pd(_mm256_add_pd(Set(4.0), gc), rc)));
      h = _mm256_mul_pd(h, Set(kInv6));
      h = Select(_mm256_cmp_pd(h, zero, _CMP_LT_OQ), _mm256_add_pd(h, one), h);
      h = _mm256_and_pd(tinted, h);
      if (absolute) {
        h = Set(hue);
        s = Set(saturation);
      } else {
        h = _mm256_add_pd(h, Set(hue));
      }
      const __m256d u = _mm256_mul_pd(_mm256_sub_pd(h, Floor4(h)), Set(6.0));
      const __m256d f = _mm256_sub_pd(u, Floor4(u));
      const __m256d pv = _mm256_mul_pd(v, _mm256_sub_pd(one, s));
      const __m256d qv = _mm256_mul_pd(v, _mm256_sub_pd(one, _mm256_mul_pd(s, f)));
      const __m256d tv =
          _mm256_mul_pd(v, _mm256_sub_pd(one, _mm256_mul_pd(s, _mm256_sub_pd(one, f))));
      const __m256d sector = _mm256_cvtepi32_pd(Trunc4(u));
      auto is = [sector](double k) { return _mm256_cmp_pd(sector, Set(k), _CMP_EQ_OQ); };
      // Sectors 1 to 5, and anything else as sector 0.
      __m256d red = v, green = tv, blue = pv;
      red = Select(is(1), qv, red), green = Select(is(1), v, green), blue = Select(is(1), pv, blue);
      red = Select(is(2), pv, red), green = Select(is(2), v, green), blue = Select(is(2), tv, blue);
      red = Select(is(3), pv, red), green = Select(is(3), qv, green), blue = Select(is(3), v, blue);
      red = Select(is(4), tv, red), green = Select(is(4), pv, green), blue = Select(is(4), v, blue);
      red = Select(is(5), v, red), green = Select(is(5), pv, green), blue = Select(is(5), qv, blue);
      const __m256d grey = _mm256_cmp_pd(s, zero, _CMP_EQ_OQ);
      red = Select(grey, v, red);
      green = Select(grey, v, green);
      blue = Select(grey, v, blue);
      alignas(16) int32_t bytes[3][4];
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes[0]), ToBytes4(blue));
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes[1]), ToBytes4(green));
      _mm_store_si128(reinterpret_cast<__m128i*>(bytes[2]), ToBytes4(red));
      for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) p[3 * k + c] = static_cast<BYTE>(bytes[c][k]);
    }
    if (j < rect.width) TurnHue(Rect{p, rect.width - j, 1, 0}, hue, saturation, absolute);
  }
}

}  // namespace

void qx::ReviseRowsAvx2(BYTE* bottom, int width, int height, int stride, double hue,
                        double saturation, bool absolute) {
  [[maybe_unused]] DoublePrecision control;
  Revise<&TurnHue4>(Rect{bottom, width, height, stride}, hue, saturation, absolute);
}
