// The AVX2 table: the row loops of vector_rows.h on 32-byte registers. This
// file alone is built with -mavx2. The unpacks and packs work within each
// 16-byte lane, and every pack takes back the words its unpacks made, so the
// bytes stay in place.
#include <immintrin.h>

#include "blit/vector_rows.h"

namespace qx {
namespace {

struct Avx2Ops {
  using V = __m256i;
  static constexpr int kBytes = 32;
  static V Load(const BYTE* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(BYTE* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Set16(short v) { return _mm256_set1_epi16(v); }
  static V Set8(char v) { return _mm256_set1_epi8(v); }
  static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V SubSat16(V a, V b) { return _mm256_subs_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V Srl8(V a) { return _mm256_srli_epi16(a, 8); }
  static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
  static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
  static V PackUs16(V a, V b) { return _mm256_packus_epi16(a, b); }
  static V Add8(V a, V b) { return _mm256_add_epi8(a, b); }
  static V AddSatU8(V a, V b) { return _mm256_adds_epu8(a, b); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
  // Bit w set where 32-bit word w is all ones.
  static unsigned AllOnesWords(V v) {
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, _mm256_set1_epi32(-1)))));
  }
  // 16 bytes at low, then 16 bytes at high.
  static V Join(const BYTE* low, const BYTE* high) {
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                               reinterpret_cast<const __m128i*>(low));
  }
};

// ---- The plain mask loops ---------------------------------------------------
// They weigh each pixel by the first byte of its mask pixel, so the weights
// are spread over the pixel's three bytes with byte shuffles, 16 pixels (48
// bytes, three 16-byte registers) a step, and the arithmetic runs on 16 words
// of a 32-byte register. Each shuffle reads mask bytes up to the first byte
// of a pixel of the step, never past it.

// For register k of a step: where its 16 mask bytes are loaded from (relative
// to the step's first mask byte) and which byte each of its bytes takes.
struct Spread {
  int load;
  alignas(16) signed char pick[16];
};
constexpr Spread kSpread3[3] = {{0, {0, 0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15}},
                                {15, {0, 0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15}},
                                {30, {0, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12, 15, 15, 15}}};
constexpr Spread kSpread1[3] = {
    {0, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5}},
    {0, {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10}},
    {0, {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}}};

inline __m128i Load16(const BYTE* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The mask bytes of register k of a step, spread to the bytes of their pixels.
inline __m128i PixelBytes(const BYTE* mask, int maskStep, int k) {
  const Spread& s = maskStep == 1 ? kSpread1[k] : kSpread3[k];
  return _mm_shuffle_epi8(Load16(mask + s.load), Load16(reinterpret_cast<const BYTE*>(s.pick)));
}

// The mask weight of each byte of register k, as 16 words.
inline __m256i PixelWeights(const BYTE* mask, int maskStep, int k) {
  return _mm256_cvtepu8_epi16(PixelBytes(mask, maskStep, k));
}

// The low bytes of 16 words, in order.
inline __m128i LowBytes(__m256i words) {
  const __m256i low = _mm256_and_si256(words, _mm256_set1_epi16(0xFF));
  return _mm_packus_epi16(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1));
}

// d + floor((s - d) * m * level / 65536): with W = m * level (below 65536),
// (s - d) * W is s * W - d * W, whose high 16 bits are the difference of the
// high halves less the borrow of the low ones.
void MaskAlphaPlainAvx2(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                        int dstStride, int srcStride, int maskStride, int maskStep, int level) {
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  const __m256i sign = _mm256_set1_epi16(static_cast<short>(0x8000));
  PixelSteps(
      width, rows, [&] { return RowsApart(dst, src, 48) && MaskApart(dst, mask, width, maskStep); },
      [&](int x) {
        BYTE* d = dst + 3 * x;
        const BYTE* s = src + 3 * x;
        const BYTE* m = mask + maskStep * x;
        for (int k = 0; k < 3; ++k) {
          const __m256i w = _mm256_mullo_epi16(PixelWeights(m, maskStep, k), levels);
          const __m256i dw = _mm256_cvtepu8_epi16(Load16(d + 16 * k));
          const __m256i sw = _mm256_cvtepu8_epi16(Load16(s + 16 * k));
          const __m256i sLow = _mm256_mullo_epi16(sw, w), dLow = _mm256_mullo_epi16(dw, w);
          const __m256i borrow =
              _mm256_cmpgt_epi16(_mm256_xor_si256(dLow, sign), _mm256_xor_si256(sLow, sign));
          const __m256i high = _mm256_add_epi16(
              _mm256_sub_epi16(_mm256_mulhi_epu16(sw, w), _mm256_mulhi_epu16(dw, w)), borrow);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * k),
                           LowBytes(_mm256_add_epi16(dw, high)));
        }
      },
      [&](int x, int n) {
        MaskAlphaRowsPlain(dst + 3 * x, src + 3 * x, mask + maskStep * x, width - x, n, dstStride,
                           srcStride, maskStride, maskStep, level);
      },
      [&] { dst += dstStride, src += srcStride, mask += maskStride; });
}

// MixByte(a, b, clamp(time - m, 0, 256)): weight 0 is the start byte, 256 the
// end byte. Times are first held to -1..511, where every weight is settled.
void MaskTimePlainAvx2(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                       int rows, int dstStride, int startStride, int endStride, int maskStride,
                       int maskStep, int time) {
  const int held = time < -1 ? -1 : time > 511 ? 511 : time;
  const __m256i times = _mm256_set1_epi16(static_cast<short>(held));
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256);
  PixelSteps(
      width, rows,
      [&] {
        return RowsApart(dst, start, 48) && RowsApart(dst, end, 48) &&
               MaskApart(dst, mask, width, maskStep);
      },
      [&](int x) {
        for (int k = 0; k < 3; ++k) {
          const int at = 3 * x + 16 * k;
          const __m256i m = PixelWeights(mask + maskStep * x, maskStep, k);
          const __m256i w =
              _mm256_min_epi16(_mm256_max_epi16(_mm256_sub_epi16(times, m), zero), full);
          const __m256i a = _mm256_cvtepu8_epi16(Load16(start + at));
          const __m256i b = _mm256_cvtepu8_epi16(Load16(end + at));
          const __m256i step = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), w), 8);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                           LowBytes(_mm256_add_epi16(a, step)));
        }
      },
      [&](int x, int n) {
        MaskTimeRowsPlain(dst + 3 * x, start + 3 * x, end + 3 * x, mask + maskStep * x, width - x,
                          n, dstStride, startStride, endStride, maskStride, maskStep, time);
      },
      [&] { dst += dstStride, start += startStride, end += endStride, mask += maskStride; });
}

// d + ((s - d) * level >> 8) on 16 bytes, for every level.
inline __m128i MixBytes(__m128i d, __m128i s, __m256i level) {
  const __m256i dw = _mm256_cvtepu8_epi16(d), sw = _mm256_cvtepu8_epi16(s);
  return LowBytes(_mm256_add_epi16(
      dw, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(sw, dw), level), 8)));
}

void MaskKeyAvx2(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows, int dstStride,
                 int srcStride, int maskStride, int maskStep, int low, int high, int level) {
  const __m128i lows = _mm_set1_epi8(static_cast<char>(low));
  const __m128i highs = _mm_set1_epi8(static_cast<char>(high));
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  PixelSteps(
      width, rows, [&] { return RowsApart(dst, src, 48) && MaskApart(dst, mask, width, maskStep); },
      [&](int x) {
        for (int k = 0; k < 3; ++k) {
          BYTE* d = dst + 3 * x + 16 * k;
          const __m128i m = PixelBytes(mask + maskStep * x, maskStep, k);
          const __m128i shown = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(m, lows), m),
                                              _mm_cmpeq_epi8(_mm_min_epu8(m, highs), m));
          const __m128i before = Load16(d), s = Load16(src + 3 * x + 16 * k);
          const __m128i after = level >= 256 ? s : MixBytes(before, s, levels);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_blendv_epi8(before, after, shown));
        }
      },
      [&](int x, int n) {
        MaskKeyRowsPlain(dst + 3 * x, src + 3 * x, mask + maskStep * x, width - x, n, dstStride,
                         srcStride, maskStride, maskStep, low, high, level);
      },
      [&] { dst += dstStride, src += srcStride, mask += maskStride; });
}

// A pixel is black when its three bytes are 0: each byte's zero test is
// and-ed with those of the next two bytes (shifted in from the following
// register), which leaves the pixel's answer at its first byte, and that is
// spread to the pixel's bytes as a mask byte would be. All in registers.
void ColorKeyAvx2(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride,
                  int alpha) {
  const __m256i alphas = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m128i zero = _mm_setzero_si128();
  PixelSteps(
      width, rows, [&] { return RowsApart(dst, src, 48); },
      [&](int x) {
        const BYTE* s = src + 3 * x;
        const __m128i v[3] = {Load16(s), Load16(s + 16), Load16(s + 32)};
        const __m128i z[4] = {_mm_cmpeq_epi8(v[0], zero), _mm_cmpeq_epi8(v[1], zero),
                              _mm_cmpeq_epi8(v[2], zero), zero};
        __m128i black[3];
        for (int k = 0; k < 3; ++k)
          black[k] = _mm_and_si128(_mm_and_si128(z[k], _mm_alignr_epi8(z[k + 1], z[k], 1)),
                                   _mm_alignr_epi8(z[k + 1], z[k], 2));
        // The windows the spread reads: bytes 0, 15 and 30 of the step onward.
        const __m128i window[3] = {black[0], _mm_alignr_epi8(black[1], black[0], 15),
                                   _mm_alignr_epi8(black[2], black[1], 14)};
        for (int k = 0; k < 3; ++k) {
          BYTE* d = dst + 3 * x + 16 * k;
          const __m128i skip =
              _mm_shuffle_epi8(window[k], Load16(reinterpret_cast<const BYTE*>(kSpread3[k].pick)));
          const __m128i before = Load16(d);
          const __m128i after = alpha == 256 ? v[k] : MixBytes(before, v[k], alphas);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_blendv_epi8(after, before, skip));
        }
      },
      [&](int x, int n) {
        ColorKeyRowsPlain(dst + 3 * x, src + 3 * x, width - x, n, dstStride, srcStride, alpha);
      },
      [&] { dst += dstStride, src += srcStride; });
}

// The scaling loop is the SSE2 table's.
constexpr RowLoops Avx2Table() {
  RowLoops t = VectorRows<Avx2Ops>::Table();
  t.maskAlphaPlainPath = &MaskAlphaPlainAvx2;
  t.maskTimePlainPath = &MaskTimePlainAvx2;
  t.maskKeyRows = &MaskKeyAvx2;
  t.colorKeyRows = &ColorKeyAvx2;
  t.reviseHsb = &ReviseRowsAvx2;
  return t;
}

}  // namespace

const RowLoops kAvx2Loops = Avx2Table();

}  // namespace qx
