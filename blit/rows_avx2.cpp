// The AVX2 table: the row loops of vector_rows.h on 32-byte registers. This
// file alone is built with -mavx2. The unpacks and packs work within each
// 16-byte lane, and every pack takes back the words its unpacks made, so the
// bytes stay in place.
#include <immintrin.h>

#include <tuple>
#include <type_traits>
#include <utility>

#include "blit/sse2_ops.h"
#include "blit/vector_rows.h"

namespace qx {
namespace {

// The operations of Avx2Ops on 16-byte registers (VEX-encoded), for the per-pixel
// loops' last 16 bytes and for rows of 16 to 31 bytes, with the byte shuffles'
// and blends' own instructions.
struct XmmOps : Sse2Ops {
  static V MulAddPairs(V u, V s) { return _mm_maddubs_epi16(u, s); }
  static V Select(V mask, V a, V b) { return _mm_blendv_epi8(b, a, mask); }
};

struct Avx2Ops {
  using V = __m256i;
  static constexpr int kBytes = 32;
  using Narrower = XmmOps;
  static V Load(const BYTE* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(BYTE* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static V Zero() { return _mm256_setzero_si256(); }
  static V Set16(short v) { return _mm256_set1_epi16(v); }
  static V Set8(char v) { return _mm256_set1_epi8(v); }
  static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V Srl8(V a) { return _mm256_srli_epi16(a, 8); }
  static V Sll8(V a) { return _mm256_slli_epi16(a, 8); }
  static V Sra8(V a) { return _mm256_srai_epi16(a, 8); }
  static V MulAddPairs(V u, V s) { return _mm256_maddubs_epi16(u, s); }
  static V PackSs16(V a, V b) { return _mm256_packs_epi16(a, b); }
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

// ---- The per-pixel loops ----------------------------------------------------
// The plain mask transitions and the key masks weigh or test each pixel by
// the first byte of its mask pixel, and the colour keys by its three bytes,
// so those bytes are spread over the pixel's bytes with byte shuffles. A step
// is 16 pixels (48 bytes): its first 32 bytes in a 32-byte register, its last
// 16 in a 16-byte one, with the arithmetic written once for both (PixelMath)
// on the even and the odd bytes of each word in place: the unpacks, packs,
// shuffles and shifts share two ports, which bound these loops. Each shuffle
// reads mask bytes up to the first byte of a pixel of the step, never past
// it.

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

// The shuffles of a run of 32 pixels (register j holds bytes 32j .. 32j + 31,
// its 16-byte lanes take the patterns of lanes 2j % 3 and (2j + 1) % 3 of a
// 16-pixel step): every byte's mask byte (all), or the mask bytes of the even
// (even) or odd (odd) bytes of each word put in the word's low byte with zero
// above, the weights of MixSplit without masks or shifts.
struct RunPicks {
  alignas(32) signed char all[3][32], even[3][32], odd[3][32];
  constexpr RunPicks(const Spread* s) : all{}, even{}, odd{} {
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 32; ++i) {
        const signed char* pick = s[(2 * j + i / 16) % 3].pick;
        const int at = i % 16, word = at & ~1;
        all[j][i] = pick[at];
        even[j][i] = at % 2 ? -128 : pick[word];
        odd[j][i] = at % 2 ? -128 : pick[word + 1];
      }
  }
};
constexpr RunPicks kPicks3(kSpread3), kPicks1(kSpread1);

inline __m256i Picks(const signed char (&p)[32]) { return Avx2Ops::Load(Bytes(p)); }
// The patterns of lane 2, which the 16-byte register of a 16-pixel step takes.
inline __m128i LastPicks(const signed char (&p)[32]) { return XmmOps::Load(Bytes(p)); }

// Where the mask bytes of each 16-byte lane of a run are loaded from,
// relative to the run's first mask byte, for a mask of kStep bytes a pixel.
template <int kStep>
struct MaskLanes {
  static constexpr const Spread* kS = kStep == 1 ? kSpread1 : kSpread3;
  static constexpr const RunPicks& kPicks = kStep == 1 ? kPicks1 : kPicks3;
  static constexpr int Offset(int lane) { return kS[lane % 3].load + lane / 3 * 16 * kStep; }
  // The mask bytes register J's shuffles read: one 16-byte load in both
  // lanes, one 32-byte load, or two 16-byte loads.
  template <int J>
  static __m256i Raw(const BYTE* m) {
    constexpr int low = Offset(2 * J), high = Offset(2 * J + 1);
    if constexpr (low == high)
      return _mm256_broadcastsi128_si256(XmmOps::Load(m + low));
    else if constexpr (high == low + 16)
      return Avx2Ops::Load(m + low);
    else
      return Avx2Ops::Join(m + low, m + high);
  }
  static __m128i RawLast(const BYTE* m) { return XmmOps::Load(m + Offset(2)); }
};

// f(J) for J = 0, 1, 2 as constants.
template <class F>
inline void EachRegister(F f) {
  f(std::integral_constant<int, 0>{});
  f(std::integral_constant<int, 1>{});
  f(std::integral_constant<int, 2>{});
}

template <class O>
struct PixelMath {
  using V = typename O::V;

  // d + floor((s - d) * m * level / 65536) (the plain loop below level 256)
  // on the even and the odd bytes of each word in place, their mask bytes
  // given as words, with W = m * level below 65536: the signed high product
  // of s - d and W reads W from 32768 up as W - 65536, which adding s - d
  // there puts right. Each part's result stays within 0..255, so both add to
  // the word of d without a carry between them.
  static V MaskAlphaSplit(V d, V s, V mEven, V mOdd, V levels) {
    const V even = O::Set16(0x00FF);
    auto part = [levels](V dp, V sp, V m) {
      const V w = O::Mul16(m, levels), diff = O::Sub16(sp, dp);
      return O::Add16(O::MulHi16(diff, w), O::And(O::Sign16(w), diff));
    };
    const V low = part(O::And(d, even), O::And(s, even), mEven);
    const V high = part(O::Srl8(d), O::Srl8(s), mOdd);
    return O::Add16(O::Add16(d, low), O::Sll8(high));
  }

  // MixByte on the even and the odd bytes of each word in place.
  static V MixSplit(V a, V b, V wEven, V wOdd) {
    return VectorRows<O>::MixSplit(a, b, wEven, wOdd);
  }

  // MixByte(d, s, alpha) for alpha 1..255, given as the byte pairs
  // (256 - alpha, alpha): one multiply-add of (d - 128, s - 128) a byte,
  // then floor(/ 256) + 128 = floor(((256 - alpha) d + alpha s) / 256), which
  // is d + floor((s - d) alpha / 256). The sums lie in -32768..32512.
  static V MixPairs(V d, V s, V pairs) {
    const V bias = O::Set8(-128);
    const V dv = O::Xor(d, bias), sv = O::Xor(s, bias);
    return O::Xor(O::PackSs16(O::Sra8(O::MulAddPairs(pairs, O::UnpackLo8(dv, sv))),
                              O::Sra8(O::MulAddPairs(pairs, O::UnpackHi8(dv, sv)))),
                  bias);
  }

  // Every byte by the same 16-bit weight.
  static V Mix(V d, V s, V levels) { return MixSplit(d, s, levels, levels); }

  // The destination byte where the mask byte lies outside low..high, else
  // the source byte copied at level 256 or mixed by the level.
  static V MaskKey(V d, V s, V m, V lows, V highs, V levels, bool copy) {
    const V shown = O::And(O::Eq8(O::MaxU8(m, lows), m), O::Eq8(O::MinU8(m, highs), m));
    return O::Select(shown, copy ? s : Mix(d, s, levels), d);
  }
};

using Wide = PixelMath<Avx2Ops>;
using Narrow = PixelMath<XmmOps>;

// The per-pixel loops for a mask of kStep bytes a pixel: a step of 32 pixels
// gives `wide` the mask bytes of each of its 32-byte registers (J = 0, 1, 2)
// as loaded, a step of 16 gives `wide` those of register 0 and `narrow` those
// of the last 16 bytes. Each loop works out what it needs from the mask
// bytes before spreading them.
template <int kStep>
struct MaskSteps {
  using L = MaskLanes<kStep>;
  template <class WideFn>
  static auto Big(WideFn wide) {
    return [wide](BYTE* d, auto... sources) {
      const BYTE* m = std::get<sizeof...(sources) - 1>(std::tie(sources...));
      EachRegister([&](auto j) {
        constexpr int J = decltype(j)::value;
        wide(j, 32 * J, L::template Raw<J>(m), d, sources...);
      });
    };
  }
  template <class WideFn, class NarrowFn>
  static auto Step(WideFn wide, NarrowFn narrow) {
    return [wide, narrow](BYTE* d, auto... sources) {
      const BYTE* m = std::get<sizeof...(sources) - 1>(std::tie(sources...));
      wide(std::integral_constant<int, 0>{}, 0, L::template Raw<0>(m), d, sources...);
      narrow(L::RawLast(m), d, sources...);
    };
  }
};

// Level 256 mixes by the mask byte itself (MixSplit on spread weights), any
// other level by m * level / 65536.
template <int kStep, bool kFull>
void MaskAlphaAvx2Rows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                       int dstStride, int srcStride, int maskStride, int level) {
  using L = MaskLanes<kStep>;
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  const __m128i levels16 = _mm256_castsi256_si128(levels);
  auto wide = [=](auto j, int at, __m256i raw, BYTE* d, const BYTE* s, const BYTE*) {
    constexpr int J = decltype(j)::value;
    const __m256i before = Avx2Ops::Load(d + at), source = Avx2Ops::Load(s + at);
    if constexpr (kFull)
      Avx2Ops::Store(
          d + at, Wide::MixSplit(before, source, _mm256_shuffle_epi8(raw, Picks(L::kPicks.even[J])),
                                 _mm256_shuffle_epi8(raw, Picks(L::kPicks.odd[J]))));
    else
      Avx2Ops::Store(d + at, Wide::MaskAlphaSplit(
                                 before, source, _mm256_shuffle_epi8(raw, Picks(L::kPicks.even[J])),
                                 _mm256_shuffle_epi8(raw, Picks(L::kPicks.odd[J])), levels));
  };
  auto narrow = [=](__m128i raw, BYTE* d, const BYTE* s, const BYTE*) {
    const __m128i before = XmmOps::Load(d + 32), source = XmmOps::Load(s + 32);
    if constexpr (kFull)
      XmmOps::Store(d + 32, Narrow::MixSplit(before, source,
                                             _mm_shuffle_epi8(raw, LastPicks(L::kPicks.even[1])),
                                             _mm_shuffle_epi8(raw, LastPicks(L::kPicks.odd[1]))));
    else
      XmmOps::Store(d + 32, Narrow::MaskAlphaSplit(
                                before, source, _mm_shuffle_epi8(raw, LastPicks(L::kPicks.even[1])),
                                _mm_shuffle_epi8(raw, LastPicks(L::kPicks.odd[1])), levels16));
  };
  MaskAlphaPixels(dst, src, mask, width, rows, dstStride, srcStride, maskStride, kStep, level, true,
                  MaskSteps<kStep>::Big(wide), MaskSteps<kStep>::Step(wide, narrow));
}

[[gnu::noinline]] void MaskAlphaPlainAvx2(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                          int rows, int dstStride, int srcStride, int maskStride,
                                          int maskStep, int level) {
  const bool full = level == 256;
  (maskStep == 1 ? full ? &MaskAlphaAvx2Rows<1, true> : &MaskAlphaAvx2Rows<1, false>
   : full ? &MaskAlphaAvx2Rows<3, true>
                 : &MaskAlphaAvx2Rows<3, false>)(dst, src, mask, width, rows, dstStride, srcStride,
                                          maskStride, level);
}

// MixByte(a, b, clamp(time - m, 0, 256)) with the time held to 0..511.
// Below 256 the weight is sat(time - m) = sat((m ^ 255) - (255 - time)); from
// 256 on (kSwap) it is 256 - v with v = sat(m - (time - 256)), and
// MixByte(a, b, 256 - v) is MixByte(b, a, v): the images trade places. So the
// weight is sat((m ^ flip) - offset) on the mask bytes as loaded, two
// constants of the call, and is then spread to the even and odd bytes of
// each word.
template <int kStep, bool kSwap>
void MaskTimeAvx2Rows(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                      int rows, int dstStride, int startStride, int endStride, int maskStride,
                      int time) {
  using L = MaskLanes<kStep>;
  const int held = time < 0 ? 0 : time > 511 ? 511 : time;
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(kSwap ? 0 : 255));
  const __m256i offset = _mm256_set1_epi8(static_cast<char>(kSwap ? held - 256 : 255 - held));
  const __m128i flip16 = _mm256_castsi256_si128(flip), offset16 = _mm256_castsi256_si128(offset);
  auto wide = [=](auto j, int at, __m256i raw, BYTE* d, const BYTE* p, const BYTE* q, const BYTE*) {
    constexpr int J = decltype(j)::value;
    const __m256i w = _mm256_subs_epu8(_mm256_xor_si256(raw, flip), offset);
    Avx2Ops::Store(d + at, Wide::MixSplit(Avx2Ops::Load((kSwap ? q : p) + at),
                                          Avx2Ops::Load((kSwap ? p : q) + at),
                                          _mm256_shuffle_epi8(w, Picks(L::kPicks.even[J])),
                                          _mm256_shuffle_epi8(w, Picks(L::kPicks.odd[J]))));
  };
  auto narrow = [=](__m128i raw, BYTE* d, const BYTE* p, const BYTE* q, const BYTE*) {
    const __m128i w = _mm_subs_epu8(_mm_xor_si128(raw, flip16), offset16);
    XmmOps::Store(d + 32, Narrow::MixSplit(XmmOps::Load((kSwap ? q : p) + 32),
                                           XmmOps::Load((kSwap ? p : q) + 32),
                                           _mm_shuffle_epi8(w, LastPicks(L::kPicks.even[1])),
                                           _mm_shuffle_epi8(w, LastPicks(L::kPicks.odd[1]))));
  };
  MaskTimePixels(dst, start, end, mask, width, rows, dstStride, startStride, endStride, maskStride,
                 kStep, time, true, MaskSteps<kStep>::Big(wide),
                 MaskSteps<kStep>::Step(wide, narrow));
}

[[gnu::noinline]] void MaskTimePlainAvx2(BYTE* dst, const BYTE* start, const BYTE* end,
                                         const BYTE* mask, int width, int rows, int dstStride,
                                         int startStride, int endStride, int maskStride,
                                         int maskStep, int time) {
  const bool swap = time >= 256;
  (maskStep == 1 ? swap ? &MaskTimeAvx2Rows<1, true> : &MaskTimeAvx2Rows<1, false>
   : swap ? &MaskTimeAvx2Rows<3, true>
          : &MaskTimeAvx2Rows<3, false>)(dst, start, end, mask, width, rows, dstStride, startStride,
                                         endStride, maskStride, time);
}

// A copy (level 256) and a blend are two loops, so that a copy does not
// work out the blend it drops.
template <int kStep, bool kCopy>
void MaskKeyAvx2Rows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                     int dstStride, int srcStride, int maskStride, int low, int high, int level) {
  using L = MaskLanes<kStep>;
  const __m256i lows = _mm256_set1_epi8(static_cast<char>(low));
  const __m256i highs = _mm256_set1_epi8(static_cast<char>(high));
  const __m256i levels = _mm256_set1_epi16(static_cast<short>(level));
  const __m128i lows16 = _mm256_castsi256_si128(lows), highs16 = _mm256_castsi256_si128(highs),
                levels16 = _mm256_castsi256_si128(levels);
  auto wide = [=](auto j, int at, __m256i raw, BYTE* d, const BYTE* s, const BYTE*) {
    constexpr int J = decltype(j)::value;
    Avx2Ops::Store(d + at, Wide::MaskKey(Avx2Ops::Load(d + at), Avx2Ops::Load(s + at),
                                         _mm256_shuffle_epi8(raw, Picks(L::kPicks.all[J])), lows,
                                         highs, levels, kCopy));
  };
  auto narrow = [=](__m128i raw, BYTE* d, const BYTE* s, const BYTE*) {
    XmmOps::Store(d + 32, Narrow::MaskKey(XmmOps::Load(d + 32), XmmOps::Load(s + 32),
                                          _mm_shuffle_epi8(raw, LastPicks(L::kPicks.all[1])),
                                          lows16, highs16, levels16, kCopy));
  };
  MaskKeyPixels(dst, src, mask, width, rows, dstStride, srcStride, maskStride, kStep, low, high,
                level, MaskSteps<kStep>::Big(wide), MaskSteps<kStep>::Step(wide, narrow));
}

[[gnu::noinline]] void MaskKeyAvx2(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                   int rows, int dstStride, int srcStride, int maskStride,
                                   int maskStep, int low, int high, int level) {
  const bool copy = level >= 256;
  (maskStep == 1 ? copy ? &MaskKeyAvx2Rows<1, true> : &MaskKeyAvx2Rows<1, false>
   : copy ? &MaskKeyAvx2Rows<3, true>
                 : &MaskKeyAvx2Rows<3, false>)(dst, src, mask, width, rows, dstStride, srcStride,
                                        maskStride, low, high, level);
}

// A pixel is black when its three bytes are 0. The OR of each pixel's bytes
// is taken from three loads a byte apart: in lanes 0 and 3 of a 32-pixel run
// (96 bytes) at the pixel's first byte, in lanes 1 and 4 at its middle byte
// and in lanes 2 and 5 at its last byte, so every load lies inside the run.
// Each 32-byte register pairs the windows of its two lanes (two windows 16
// bytes apart are one load); the shuffle then spreads each answer over its
// pixel's bytes with the shuffles of a 3-byte mask (kPicks3).
struct OrWindows {
  int low[3], high[3];  // window starts of the register's two lanes
};
constexpr OrWindows kBlackWindows[3] = {
    {{0, 1, 2}, {16, 17, 15}}, {{32, 30, 31}, {48, 49, 50}}, {{63, 64, 65}, {79, 80, 78}}};

inline __m256i Window(const BYTE* s, int low, int high) {
  return high == low + 16 ? Avx2Ops::Load(s + low) : Avx2Ops::Join(s + low, s + high);
}

template <int J>
inline __m256i BlackBytes(const BYTE* s) {
  constexpr OrWindows w = kBlackWindows[J];
  const __m256i any = _mm256_or_si256(
      _mm256_or_si256(Window(s, w.low[0], w.high[0]), Window(s, w.low[1], w.high[1])),
      Window(s, w.low[2], w.high[2]));
  return _mm256_shuffle_epi8(_mm256_cmpeq_epi8(any, _mm256_setzero_si256()), Picks(kPicks3.all[J]));
}

// Bytes 32 .. 47 of a 16-pixel step.
inline __m128i BlackBytesLast(const BYTE* s) {
  const __m128i any =
      _mm_or_si128(_mm_or_si128(XmmOps::Load(s + 30), XmmOps::Load(s + 31)), XmmOps::Load(s + 32));
  return _mm_shuffle_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128()), LastPicks(kPicks3.all[1]));
}

// How a colour key draws a pixel that is not black.
enum class KeyDraw { kCopy, kPairs, kMix };

// Copies (alpha 256), blends of alpha 1..255 and other weights are three
// loops, so that a copy does not work out the blend it drops.
template <KeyDraw kDraw>
void ColorKeyAvx2Rows(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride,
                      int alpha) {
  const __m256i alphas = kDraw == KeyDraw::kPairs
                             ? _mm256_set1_epi16(static_cast<short>(alpha << 8 | (256 - alpha)))
                             : _mm256_set1_epi16(static_cast<short>(alpha));
  const __m128i alphas16 = _mm256_castsi256_si128(alphas);
  auto draw = [](auto before, auto v, auto weights) {
    using M = std::conditional_t<sizeof(v) == 32, Wide, Narrow>;
    if constexpr (kDraw == KeyDraw::kCopy)
      return v;
    else if constexpr (kDraw == KeyDraw::kPairs)
      return M::MixPairs(before, v, weights);
    else
      return M::Mix(before, v, weights);
  };
  auto wide = [=](BYTE* d, const BYTE* s, __m256i skip) {
    const __m256i before = Avx2Ops::Load(d);
    Avx2Ops::Store(d, Avx2Ops::Select(skip, before, draw(before, Avx2Ops::Load(s), alphas)));
  };
  // A step finds its black pixels before it writes: the windows of a
  // register reach two bytes into the one before it. ColorKeyPixels keeps
  // rows whose source lies within 96 bytes before the destination out.
  ColorKeyPixels(
      dst, src, width, rows, dstStride, srcStride, alpha,
      [&](BYTE* d, const BYTE* s) {
        const __m256i skip[3] = {BlackBytes<0>(s), BlackBytes<1>(s), BlackBytes<2>(s)};
        for (int j = 0; j < 3; ++j) wide(d + 32 * j, s + 32 * j, skip[j]);
      },
      [&](BYTE* d, const BYTE* s) {
        const __m256i skip = BlackBytes<0>(s);
        const __m128i skipLast = BlackBytesLast(s);
        wide(d, s, skip);
        const __m128i before = XmmOps::Load(d + 32);
        XmmOps::Store(
            d + 32, XmmOps::Select(skipLast, before, draw(before, XmmOps::Load(s + 32), alphas16)));
      });
}

[[gnu::noinline]] void ColorKeyAvx2(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                                    int srcStride, int alpha) {
  (alpha == 256 ? &ColorKeyAvx2Rows<KeyDraw::kCopy>
   : alpha > 0 && alpha < 256
       ? &ColorKeyAvx2Rows<KeyDraw::kPairs>
       : &ColorKeyAvx2Rows<KeyDraw::kMix>)(dst, src, width, rows, dstStride, srcStride, alpha);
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
