// The AVX2 table: the row loops of vector_rows.h on 32-byte registers. This
// file alone is built with -mavx2. The unpacks and packs work within each
// 16-byte lane, and every pack takes back the words its unpacks made, so the
// bytes stay in place.
#include <immintrin.h>

#include <utility>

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
  static V SubSatU8(V a, V b) { return _mm256_subs_epu8(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
  // For the per-pixel loops below.
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm256_mulhi_epi16(a, b); }
  static V Sign16(V a) { return _mm256_srai_epi16(a, 15); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V MaxU8(V a, V b) { return _mm256_max_epu8(a, b); }
  static V MinU8(V a, V b) { return _mm256_min_epu8(a, b); }
  static V Eq8(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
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

// The same operations on 16-byte registers (VEX-encoded SSE).
struct XmmOps {
  using V = __m128i;
  static V Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(BYTE* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Set16(short v) { return _mm_set1_epi16(v); }
  static V Set8(char v) { return _mm_set1_epi8(v); }
  static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V Srl8(V a) { return _mm_srli_epi16(a, 8); }
  static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
  static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
  static V PackUs16(V a, V b) { return _mm_packus_epi16(a, b); }
  static V Select(V mask, V a, V b) { return _mm_blendv_epi8(b, a, mask); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm_mulhi_epi16(a, b); }
  static V Sign16(V a) { return _mm_srai_epi16(a, 15); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Add8(V a, V b) { return _mm_add_epi8(a, b); }
  static V SubSatU8(V a, V b) { return _mm_subs_epu8(a, b); }
  static V MaxU8(V a, V b) { return _mm_max_epu8(a, b); }
  static V MinU8(V a, V b) { return _mm_min_epu8(a, b); }
  static V Eq8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
};

// ---- The per-pixel loops ----------------------------------------------------
// The plain mask transitions and the key masks weigh or test each pixel by
// the first byte of its mask pixel, and the colour keys by its three bytes,
// so those bytes are spread over the pixel's bytes with byte shuffles. A step
// is 16 pixels (48 bytes): its first 32 bytes in a 32-byte register, its last
// 16 in a 16-byte one, with the arithmetic written once for both (PixelMath)
// on words unpacked within each 16-byte lane. Each shuffle reads mask bytes
// up to the first byte of a pixel of the step, never past it.

// For bytes 16k .. 16k + 15 of a step: where their 16 mask bytes are loaded
// from (relative to the step's first mask byte) and which byte each takes.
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

inline const BYTE* Bytes(const signed char* p) { return reinterpret_cast<const BYTE*>(p); }

// The mask bytes of bytes 32j .. 32j + 31 of a run of 32 pixels (its 16-byte
// lanes take the patterns of register 0, 1, 2, 0, 1, 2 of a 16-pixel step),
// and of the last 16 bytes of a 16-pixel step, spread to the bytes of their
// pixels.
inline __m256i SpreadWide(const BYTE* mask, int maskStep, int j) {
  const Spread* s = maskStep == 1 ? kSpread1 : kSpread3;
  const int low = 2 * j, high = 2 * j + 1;
  return _mm256_shuffle_epi8(Avx2Ops::Join(mask + s[low % 3].load + low / 3 * 16 * maskStep,
                                           mask + s[high % 3].load + high / 3 * 16 * maskStep),
                             Avx2Ops::Join(Bytes(s[low % 3].pick), Bytes(s[high % 3].pick)));
}
inline __m128i SpreadLast(const BYTE* mask, int maskStep) {
  const Spread& s = maskStep == 1 ? kSpread1[2] : kSpread3[2];
  return _mm_shuffle_epi8(XmmOps::Load(mask + s.load), XmmOps::Load(Bytes(s.pick)));
}

template <class O>
struct PixelMath {
  using V = typename O::V;

  // Each byte's words, low and high half of every 16-byte lane.
  template <class Half>
  static V ByWords(V a, V b, V c, Half half) {
    const V z = O::Zero();
    return O::PackUs16(half(O::UnpackLo8(a, z), O::UnpackLo8(b, z), O::UnpackLo8(c, z)),
                       half(O::UnpackHi8(a, z), O::UnpackHi8(b, z), O::UnpackHi8(c, z)));
  }

  // d + floor((s - d) * m * level / 65536), with W = m * level below 65536:
  // the signed high product of s - d and W reads W from 32768 up as
  // W - 65536, which adding s - d there puts right.
  static V MaskAlpha(V d, V s, V m, V levels) {
    return ByWords(d, s, m, [levels](V dw, V sw, V mw) {
      const V w = O::Mul16(mw, levels), diff = O::Sub16(sw, dw);
      return O::Add16(dw, O::Add16(O::MulHi16(diff, w), O::And(O::Sign16(w), diff)));
    });
  }

  // The low byte of a + ((b - a) * w >> 8) (MixByte) on the even and the odd
  // bytes of each word in place, weighed by the words wEven and wOdd: masks
  // and shifts, no unpack or pack, which all take one port.
  static V MixSplit(V a, V b, V wEven, V wOdd) {
    const V even = O::Set16(0x00FF);
    const V low = O::Srl8(O::Mul16(O::Sub16(O::And(b, even), O::And(a, even)), wEven));
    const V high = O::AndNot(even, O::Mul16(O::Sub16(O::Srl8(b), O::Srl8(a)), wOdd));
    return O::Add8(a, O::Or(low, high));
  }

  // Every byte by the same 16-bit weight.
  static V Mix(V d, V s, V levels) { return MixSplit(d, s, levels, levels); }

  // Weights of 0..255 given as bytes.
  static V MixBytes(V a, V b, V w) {
    return MixSplit(a, b, O::And(w, O::Set16(0x00FF)), O::Srl8(w));
  }

  // MixByte(a, b, clamp(time - m, 0, 256)) with the time held to -1..511.
  // Below 256 the weight is sat(time - m) = sat((m ^ 255) - (255 - time)); from
  // 256 on it is 256 - v with v = sat(m - (time - 256)), and MixByte(a, b,
  // 256 - v) is MixByte(b, a, v): the caller swaps the images there. So the
  // weight is sat((m ^ flip) - offset) on bytes, two constants of the call.
  static V MaskTime(V a, V b, V m, V flip, V offset) {
    return MixBytes(a, b, O::SubSatU8(O::Xor(m, flip), offset));
  }

  // The destination byte where the mask byte lies outside low..high, else
  // the source byte copied at level 256 or mixed by the level.
  static V MaskKey(V d, V s, V m, V lows, V highs, V levels, bool copy) {
    const V shown = O::And(O::Eq8(O::MaxU8(m, lows), m), O::Eq8(O::MinU8(m, highs), m));
    return O::Select(shown, copy ? s : Mix(d, s, levels), d);
  }
};

using Wide = PixelMath<Avx2Ops>;
using Narrow = PixelMath<XmmOps>;

// The steps at pixel x of a row: 32 pixels as three 32-byte registers, or
// 16 as one and a 16-byte register. `wide` and `narrow` get the byte offset
// from pixel x and the spread mask bytes; `m` points at pixel x's mask.
template <class WideFn>
inline void Step32(const BYTE* m, int maskStep, WideFn wide) {
  for (int j = 0; j < 3; ++j) wide(32 * j, SpreadWide(m, maskStep, j));
}
template <class WideFn, class NarrowFn>
inline void Step16(const BYTE* m, int maskStep, WideFn wide, NarrowFn narrow) {
  wide(0, SpreadWide(m, maskStep, 0));
  narrow(32, SpreadLast(m, maskStep));
}

[[gnu::noinline]] void MaskAlphaPlainAvx2(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                          int rows, int dstStride, int srcStride, int maskStride,
                                          int maskStep, int level) {
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  const __m128i levels16 = _mm256_castsi256_si128(levels);
  auto ops = [=](BYTE* d, const BYTE* s) {
    return std::make_pair(
        [=](int at, __m256i m) {
          Avx2Ops::Store(d + at,
                         Wide::MaskAlpha(Avx2Ops::Load(d + at), Avx2Ops::Load(s + at), m, levels));
        },
        [=](int at, __m128i m) {
          XmmOps::Store(d + at,
                        Narrow::MaskAlpha(XmmOps::Load(d + at), XmmOps::Load(s + at), m, levels16));
        });
  };
  MaskAlphaPixels(
      dst, src, mask, width, rows, dstStride, srcStride, maskStride, maskStep, level, true,
      [&](BYTE* d, const BYTE* s, const BYTE* m) { Step32(m, maskStep, ops(d, s).first); },
      [&](BYTE* d, const BYTE* s, const BYTE* m) {
        const auto both = ops(d, s);
        Step16(m, maskStep, both.first, both.second);
      });
}

[[gnu::noinline]] void MaskTimePlainAvx2(BYTE* dst, const BYTE* start, const BYTE* end,
                                         const BYTE* mask, int width, int rows, int dstStride,
                                         int startStride, int endStride, int maskStride,
                                         int maskStep, int time) {
  const int held = time < 0 ? 0 : time > 511 ? 511 : time;
  const bool swap = held >= 256;
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(swap ? 0 : 255));
  const __m256i offset = _mm256_set1_epi8(static_cast<char>(swap ? held - 256 : 255 - held));
  const __m128i flip16 = _mm256_castsi256_si128(flip), offset16 = _mm256_castsi256_si128(offset);
  auto ops = [=](BYTE* d, const BYTE* start, const BYTE* end) {
    const BYTE* a = swap ? end : start;
    const BYTE* b = swap ? start : end;
    return std::make_pair(
        [=](int at, __m256i m) {
          Avx2Ops::Store(d + at, Wide::MaskTime(Avx2Ops::Load(a + at), Avx2Ops::Load(b + at), m,
                                                flip, offset));
        },
        [=](int at, __m128i m) {
          XmmOps::Store(d + at, Narrow::MaskTime(XmmOps::Load(a + at), XmmOps::Load(b + at), m,
                                                 flip16, offset16));
        });
  };
  MaskTimePixels(
      dst, start, end, mask, width, rows, dstStride, startStride, endStride, maskStride, maskStep,
      time, true,
      [&](BYTE* d, const BYTE* a, const BYTE* b, const BYTE* m) {
        Step32(m, maskStep, ops(d, a, b).first);
      },
      [&](BYTE* d, const BYTE* a, const BYTE* b, const BYTE* m) {
        const auto both = ops(d, a, b);
        Step16(m, maskStep, both.first, both.second);
      });
}

// A copy (level 256) and a blend are two loops, so that a copy does not
// work out the blend it drops.
template <bool kCopy>
void MaskKeyAvx2Rows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                     int dstStride, int srcStride, int maskStride, int maskStep, int low, int high,
                     int level) {
  const __m256i lows = _mm256_set1_epi8(static_cast<char>(low));
  const __m256i highs = _mm256_set1_epi8(static_cast<char>(high));
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  const __m128i lows16 = _mm256_castsi256_si128(lows), highs16 = _mm256_castsi256_si128(highs),
                levels16 = _mm256_castsi256_si128(levels);
  const bool copy = kCopy;
  auto ops = [=](BYTE* d, const BYTE* s) {
    return std::make_pair(
        [=](int at, __m256i m) {
          Avx2Ops::Store(d + at, Wide::MaskKey(Avx2Ops::Load(d + at), Avx2Ops::Load(s + at), m,
                                               lows, highs, levels, copy));
        },
        [=](int at, __m128i m) {
          XmmOps::Store(d + at, Narrow::MaskKey(XmmOps::Load(d + at), XmmOps::Load(s + at), m,
                                                lows16, highs16, levels16, copy));
        });
  };
  MaskKeyPixels(
      dst, src, mask, width, rows, dstStride, srcStride, maskStride, maskStep, low, high, level,
      true, [&](BYTE* d, const BYTE* s, const BYTE* m) { Step32(m, maskStep, ops(d, s).first); },
      [&](BYTE* d, const BYTE* s, const BYTE* m) {
        const auto both = ops(d, s);
        Step16(m, maskStep, both.first, both.second);
      });
}

[[gnu::noinline]] void MaskKeyAvx2(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                   int rows, int dstStride, int srcStride, int maskStride,
                                   int maskStep, int low, int high, int level) {
  (level >= 256 ? &MaskKeyAvx2Rows<true>
                : &MaskKeyAvx2Rows<false>)(dst, src, mask, width, rows, dstStride, srcStride,
                                           maskStride, maskStep, low, high, level);
}

// A pixel is black when its three bytes are 0: each byte's zero test is
// and-ed with those of the next two bytes (shifted in from the following
// lane), which leaves the pixel's answer at its first byte, and that is
// spread to the pixel's bytes as a mask byte would be. All in registers, for
// the three 16-byte lanes of 16 pixels, whose answers need no byte beyond.
inline void BlackPixels(const BYTE* s, __m128i skip[3]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i z[4] = {_mm_cmpeq_epi8(XmmOps::Load(s), zero),
                        _mm_cmpeq_epi8(XmmOps::Load(s + 16), zero),
                        _mm_cmpeq_epi8(XmmOps::Load(s + 32), zero), zero};
  __m128i black[3];
  for (int k = 0; k < 3; ++k)
    black[k] = _mm_and_si128(_mm_and_si128(z[k], _mm_alignr_epi8(z[k + 1], z[k], 1)),
                             _mm_alignr_epi8(z[k + 1], z[k], 2));
  // The windows the spread reads: bytes 0, 15 and 30 onward.
  const __m128i window[3] = {black[0], _mm_alignr_epi8(black[1], black[0], 15),
                             _mm_alignr_epi8(black[2], black[1], 14)};
  for (int k = 0; k < 3; ++k)
    skip[k] = _mm_shuffle_epi8(window[k], XmmOps::Load(Bytes(kSpread3[k].pick)));
}

// Copies (alpha 256) and blends are two loops, as the key masks'.
template <bool kCopy>
void ColorKeyAvx2Rows(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride,
                      int alpha) {
  const __m256i alphas = _mm256_set1_epi16(static_cast<short>(alpha));
  const __m128i alphas16 = _mm256_castsi256_si128(alphas);
  const bool copy = kCopy;
  auto wide = [=](BYTE* d, const BYTE* s, __m128i skipLow, __m128i skipHigh) {
    const __m256i before = Avx2Ops::Load(d), v = Avx2Ops::Load(s);
    const __m256i after = copy ? v : Wide::Mix(before, v, alphas);
    Avx2Ops::Store(d, Avx2Ops::Select(_mm256_set_m128i(skipHigh, skipLow), before, after));
  };
  // Each half of a 32-pixel step reads its 48 source bytes before it writes
  // its own; ColorKeyPixels keeps rows whose source lies within 96 bytes
  // before the destination out.
  ColorKeyPixels(
      dst, src, width, rows, dstStride, srcStride, alpha,
      [&](BYTE* d, const BYTE* s) {
        __m128i first[3], second[3];
        BlackPixels(s, first);
        wide(d, s, first[0], first[1]);
        BlackPixels(s + 48, second);
        wide(d + 32, s + 32, first[2], second[0]);
        wide(d + 64, s + 64, second[1], second[2]);
      },
      [&](BYTE* d, const BYTE* s) {
        __m128i skip[3];
        BlackPixels(s, skip);
        wide(d, s, skip[0], skip[1]);
        const __m128i before = XmmOps::Load(d + 32), v = XmmOps::Load(s + 32);
        const __m128i after = copy ? v : Narrow::Mix(before, v, alphas16);
        XmmOps::Store(d + 32, XmmOps::Select(skip[2], before, after));
      });
}

[[gnu::noinline]] void ColorKeyAvx2(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                                    int srcStride, int alpha) {
  (alpha == 256 ? &ColorKeyAvx2Rows<true> : &ColorKeyAvx2Rows<false>)(dst, src, width, rows,
                                                                      dstStride, srcStride, alpha);
}

// The scaling loop is the SSE2 table's.
constexpr RowLoops Avx2Table() {
  RowLoops t = VectorRows<Avx2Ops>::Table();
  t.maskAlphaPlainPath = &PixelEntry<&MaskAlphaRowsPlain, &MaskAlphaPlainAvx2, 3>;
  t.maskTimePlainPath = &PixelEntry<&MaskTimeRowsPlain, &MaskTimePlainAvx2, 4>;
  t.maskKeyRows = &PixelEntry<&MaskKeyRowsPlain, &MaskKeyAvx2, 3>;
  t.colorKeyRows = &PixelEntry<&ColorKeyRowsPlain, &ColorKeyAvx2, 2>;
  t.reviseHsb = &ReviseRowsAvx2;
  return t;
}

}  // namespace

const RowLoops kAvx2Loops = Avx2Table();

}  // namespace qx
