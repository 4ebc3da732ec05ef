// The SSE2 table: the row loops of vector_rows.h on 16-byte registers. This
// file alone is built with -msse2; the library's baseline stays MMX.
#include <emmintrin.h>

#include "blit/palette_rows.h"
#include "blit/sse2_ops.h"
#include "blit/vector_rows.h"

namespace qx {
namespace {

// ---- Per-pixel loops of 24-bit masks and sources -----------------------------
// 16 pixels (48 bytes, three registers) a step. A byte of each pixel's first
// position is spread to the pixel's three bytes with masks and byte shifts
// (SSE2 has no byte shuffle); a pixel that starts in one register and ends in
// the next carries over. 8-bit masks (one byte a pixel) take the scalar rows
// in the weighted loops and a table of spread flags in the key masks.

// Pixel starts of the step in its three registers: bytes 0, 3, .. 15; 18, ..
// 30; 33, .. 45.
inline __m128i Starts(int k) {
  return k == 0   ? _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1)
         : k == 1 ? _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0)
                  : _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0);
}

// The bytes between starts must be 0 on entry, or the ORs would mix pixels. Copies pushed past
// index 15 are lost, and Spread brings them back as carries.
inline __m128i Fill3(__m128i starts) {
  return _mm_or_si128(_mm_or_si128(starts, _mm_slli_si128(starts, 1)), _mm_slli_si128(starts, 2));
}

// x[k] holds bytes 16k .. 16k + 15 of the step; each output byte is the
// first byte of its pixel.
inline void Spread(const __m128i x[3], __m128i out[3]) {
  const __m128i s0 = _mm_and_si128(x[0], Starts(0)), s1 = _mm_and_si128(x[1], Starts(1)),
                s2 = _mm_and_si128(x[2], Starts(2));
  // Pixel 5 starts at byte 15 and still needs bytes 16 and 17, so its value is brought to index 0
  // and doubled to index 1 below. Pixel 10 starts at byte 30, index 14 of the second register, and
  // lacks just byte 32.
  const __m128i carry1 = _mm_srli_si128(s0, 15), carry2 = _mm_srli_si128(s1, 14);
  out[0] = Fill3(s0);
  out[1] = _mm_or_si128(Fill3(s1), _mm_or_si128(carry1, _mm_slli_si128(carry1, 1)));
  out[2] = _mm_or_si128(Fill3(s2), carry2);
}

// The mask bytes of a step, read no further than the first byte of its last
// pixel (a mask's rows may end there).
inline void MaskStepBytes(const BYTE* m, __m128i out[3]) {
  const __m128i x[3] = {Sse2Ops::Load(m), Sse2Ops::Load(m + 16),
                        _mm_srli_si128(Sse2Ops::Load(m + 30), 2)};
  Spread(x, out);
}

// The low bytes of two registers of 8 words, in order.
inline __m128i LowBytes(__m128i low, __m128i high) {
  // The pack saturates, and the time mix can leave a high byte: 200 going to 100 at weight 100
  // sums to 200 + 216 = 416, whose low byte 160 is the answer, while the pack alone would give
  // 255.
  const __m128i byte = _mm_set1_epi16(0xFF);
  return _mm_packus_epi16(_mm_and_si128(low, byte), _mm_and_si128(high, byte));
}

// d + floor((s - d) * W / 65536) on 8 words, W = m * level below 65536.
inline __m128i MaskMix8(__m128i d, __m128i s, __m128i w) {
  const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i sLow = _mm_mullo_epi16(s, w), dLow = _mm_mullo_epi16(d, w);
  const __m128i borrow = _mm_cmpgt_epi16(_mm_xor_si128(dLow, sign), _mm_xor_si128(sLow, sign));
  const __m128i high =
      _mm_add_epi16(_mm_sub_epi16(_mm_mulhi_epu16(s, w), _mm_mulhi_epu16(d, w)), borrow);
  return _mm_add_epi16(d, high);
}

// Two 16-pixel steps make a 32-pixel one.
template <class Step>
inline auto Twice(Step step) {
  return [step](BYTE* d, auto... sources) { step(d, sources...), step(d + 48, (sources + 48)...); };
}

void MaskAlphaStepsSse2(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                        int dstStride, int srcStride, int maskStride, int maskStep, int level) {
  const __m128i levels = _mm_set1_epi16(static_cast<short>(level)), zero = _mm_setzero_si128();
  const auto step = [=](BYTE* d, const BYTE* s, const BYTE* mp) {
    __m128i m[3];
    MaskStepBytes(mp, m);
    for (int k = 0; k < 3; ++k) {
      const __m128i dv = Sse2Ops::Load(d + 16 * k), sv = Sse2Ops::Load(s + 16 * k);
      const __m128i low = MaskMix8(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(m[k], zero), levels));
      const __m128i high = MaskMix8(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(m[k], zero), levels));
      Sse2Ops::Store(d + 16 * k, LowBytes(low, high));
    }
  };
  MaskAlphaPixels(dst, src, mask, width, rows, dstStride, srcStride, maskStride, maskStep, level,
                  maskStep == 3, Twice(step), step);
}

void MaskTimeStepsSse2(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                       int rows, int dstStride, int startStride, int endStride, int maskStride,
                       int maskStep, int time) {
  const int held = time < -1 ? -1 : time > 511 ? 511 : time;
  const __m128i times = _mm_set1_epi16(static_cast<short>(held));
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  auto mix = [=](__m128i a, __m128i b, __m128i m) {
    const __m128i w = _mm_min_epi16(_mm_max_epi16(_mm_sub_epi16(times, m), zero), full);
    return _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, a), w), 8));
  };
  const auto step = [=](BYTE* d, const BYTE* a, const BYTE* b, const BYTE* mp) {
    __m128i m[3];
    MaskStepBytes(mp, m);
    for (int k = 0; k < 3; ++k) {
      const __m128i av = Sse2Ops::Load(a + 16 * k), bv = Sse2Ops::Load(b + 16 * k);
      const __m128i low = mix(_mm_unpacklo_epi8(av, zero), _mm_unpacklo_epi8(bv, zero),
                              _mm_unpacklo_epi8(m[k], zero));
      const __m128i high = mix(_mm_unpackhi_epi8(av, zero), _mm_unpackhi_epi8(bv, zero),
                               _mm_unpackhi_epi8(m[k], zero));
      Sse2Ops::Store(d + 16 * k, LowBytes(low, high));
    }
  };
  MaskTimePixels(dst, start, end, mask, width, rows, dstStride, startStride, endStride, maskStride,
                 maskStep, time, maskStep == 3, Twice(step), step);
}

// The steps above spread only 3-byte masks, so a large call with an 8-bit
// mask goes to them in runs of tripled mask bytes (TripledMaskRows): the
// first byte of every mask pixel is then the 8-bit mask's, the only byte the
// plain mask loops weigh. (The AVX2 loops spread 8-bit masks themselves,
// faster than a tripled run.)
inline bool TriplesMask(int width, int rows, int maskStep) {
  return maskStep == 1 && int64_t{width} * rows >= kExpandMinPixels;
}

[[gnu::noinline]] void MaskAlphaPlainSse2(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                          int rows, int dstStride, int srcStride, int maskStride,
                                          int maskStep, int level) {
  if (!TriplesMask(width, rows, maskStep))
    return MaskAlphaStepsSse2(dst, src, mask, width, rows, dstStride, srcStride, maskStride,
                              maskStep, level);
  TripledMaskRows(dst, dstStride, mask, maskStride, width, rows,
                  [&](int r, int x, int n, const BYTE* m, int step) {
                    MaskAlphaStepsSse2(dst + r * dstStride + 3 * x, src + r * srcStride + 3 * x, m,
                                       n, 1, 0, 0, 0, step, level);
                  });
}

[[gnu::noinline]] void MaskTimePlainSse2(BYTE* dst, const BYTE* start, const BYTE* end,
                                         const BYTE* mask, int width, int rows, int dstStride,
                                         int startStride, int endStride, int maskStride,
                                         int maskStep, int time) {
  if (!TriplesMask(width, rows, maskStep))
    return MaskTimeStepsSse2(dst, start, end, mask, width, rows, dstStride, startStride, endStride,
                             maskStride, maskStep, time);
  TripledMaskRows(dst, dstStride, mask, maskStride, width, rows,
                  [&](int r, int x, int n, const BYTE* m, int step) {
                    MaskTimeStepsSse2(dst + r * dstStride + 3 * x, start + r * startStride + 3 * x,
                                      end + r * endStride + 3 * x, m, n, 1, 0, 0, 0, 0, step, time);
                  });
}

// The shown flags of 16 pixels of an 8-bit mask (a byte each, from the
// compare) spread to the pixels' 48 bytes: the flags' bits index a table of
// 8 pixels (24 bytes) once for each half.
struct FlagTriples {
  BYTE bytes[256][24];
  constexpr FlagTriples() : bytes{} {
    for (int i = 0; i < 256; ++i)
      for (int b = 0; b < 24; ++b) bytes[i][b] = (i >> (b / 3)) & 1 ? 0xFF : 0;
  }
};
constexpr FlagTriples kFlagTriples;

inline void SpreadFlags(__m128i flags, __m128i out[3]) {
  const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(flags));
  const BYTE* low = kFlagTriples.bytes[bits & 0xFF];
  const BYTE* high = kFlagTriples.bytes[bits >> 8];
  out[0] = Sse2Ops::Load(low);
  out[1] = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low + 16)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(high)));
  out[2] = Sse2Ops::Load(high + 8);
}

// The mask bytes lie in low..high.
inline __m128i Shown(__m128i m, __m128i lows, __m128i highs) {
  return _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(m, lows), m),
                       _mm_cmpeq_epi8(_mm_min_epu8(m, highs), m));
}

// A 3-byte mask is spread and then compared; an 8-bit one is compared and
// its flags spread.
template <int kStep>
void MaskKeySse2Rows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                     int dstStride, int srcStride, int maskStride, int low, int high, int level) {
  const __m128i lows = _mm_set1_epi8(static_cast<char>(low));
  const __m128i highs = _mm_set1_epi8(static_cast<char>(high));
  const __m128i levels = _mm_set1_epi16(static_cast<short>(level));
  const auto step = [=](BYTE* d, const BYTE* s, const BYTE* mp) {
    __m128i shown[3];
    if constexpr (kStep == 1) {
      SpreadFlags(Shown(Sse2Ops::Load(mp), lows, highs), shown);
    } else {
      MaskStepBytes(mp, shown);
      for (int k = 0; k < 3; ++k) shown[k] = Shown(shown[k], lows, highs);
    }
    for (int k = 0; k < 3; ++k) {
      const __m128i before = Sse2Ops::Load(d + 16 * k), sv = Sse2Ops::Load(s + 16 * k);
      const __m128i after =
          level >= 256 ? sv : VectorRows<Sse2Ops>::Mix(before, sv, levels, levels);
      Sse2Ops::Store(d + 16 * k, Sse2Ops::Select(shown[k], after, before));
    }
  };
  const auto twice = [step](BYTE* d, const BYTE* s, const BYTE* mp) {
    step(d, s, mp);
    step(d + 48, s + 48, mp + 16 * kStep);
  };
  MaskKeyPixels(dst, src, mask, width, rows, dstStride, srcStride, maskStride, kStep, low, high,
                level, twice, step);
}

[[gnu::noinline]] void MaskKeySse2(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                   int rows, int dstStride, int srcStride, int maskStride,
                                   int maskStep, int low, int high, int level) {
  (maskStep == 1 ? &MaskKeySse2Rows<1> : &MaskKeySse2Rows<3>)(dst, src, mask, width, rows,
                                                              dstStride, srcStride, maskStride, low,
                                                              high, level);
}

// bytes a[n..15] then b[0..n-1].
template <int N>
inline __m128i Across(__m128i a, __m128i b) {
  return _mm_or_si128(_mm_srli_si128(a, N), _mm_slli_si128(b, 16 - N));
}

[[gnu::noinline]] void ColorKeySse2(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                                    int srcStride, int alpha) {
  const __m128i alphas = _mm_set1_epi16(static_cast<short>(alpha)), zero = _mm_setzero_si128();
  const auto step = [=](BYTE* d, const BYTE* s) {
    const __m128i v[3] = {Sse2Ops::Load(s), Sse2Ops::Load(s + 16), Sse2Ops::Load(s + 32)};
    const __m128i z[4] = {_mm_cmpeq_epi8(v[0], zero), _mm_cmpeq_epi8(v[1], zero),
                          _mm_cmpeq_epi8(v[2], zero), zero};
    __m128i black[3], skip[3];
    for (int k = 0; k < 3; ++k)
      black[k] =
          _mm_and_si128(_mm_and_si128(z[k], Across<1>(z[k], z[k + 1])), Across<2>(z[k], z[k + 1]));
    Spread(black, skip);
    for (int k = 0; k < 3; ++k) {
      const __m128i before = Sse2Ops::Load(d + 16 * k);
      const __m128i after =
          alpha == 256 ? v[k] : VectorRows<Sse2Ops>::Mix(before, v[k], alphas, alphas);
      Sse2Ops::Store(d + 16 * k, Sse2Ops::Select(skip[k], before, after));
    }
  };
  ColorKeyPixels(dst, src, width, rows, dstStride, srcStride, alpha, Twice(step), step);
}

constexpr RowLoops Sse2Table() {
  RowLoops t = VectorRows<Sse2Ops>::Table();
  t.maskAlphaPlainPath = &PixelEntry<&MaskAlphaRowsPlain, &MaskAlphaPlainSse2, 3>;
  t.maskTimePlainPath = &PixelEntry<&MaskTimeRowsPlain, &MaskTimePlainSse2, 4>;
  t.maskKeyRows = &PixelEntry<&MaskKeyRowsPlain, &MaskKeySse2, 3>;
  t.colorKeyRows = &PixelEntry<&ColorKeyRowsPlain, &ColorKeySse2, 2>;
  t.bilinearRows = &BilinearRowsTabled;
  t.reviseHsb = &ReviseRowsSse2;
  return t;
}

}  // namespace

const RowLoops kSse2Loops = Sse2Table();

}  // namespace qx
