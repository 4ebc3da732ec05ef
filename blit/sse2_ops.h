// The vector operations of vector_rows.h on 16-byte registers with SSE2
// instructions alone: the SSE2 table's operations, and the AVX2 table's for
// rows of 16 to 31 bytes and the last 16 bytes of its per-pixel steps (there
// VEX-encoded). Included only by the vector files, each built for its own
// instruction set: internal linkage, as vector_rows.h.
#pragma once
#include <emmintrin.h>

#include "qx_utility.h"

namespace qx {
namespace {

struct Sse2Ops {
  using V = __m128i;
  static constexpr int kBytes = 16;
  using Narrower = void;  // no narrower registers
  static V Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(BYTE* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Set16(short v) { return _mm_set1_epi16(v); }
  static V Set8(char v) { return _mm_set1_epi8(v); }
  static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm_mulhi_epi16(a, b); }
  static V Srl8(V a) { return _mm_srli_epi16(a, 8); }
  static V Sll8(V a) { return _mm_slli_epi16(a, 8); }
  static V Sra8(V a) { return _mm_srai_epi16(a, 8); }
  static V Sign16(V a) { return _mm_srai_epi16(a, 15); }
  static V PackUs16(V a, V b) { return _mm_packus_epi16(a, b); }
  static V PackSs16(V a, V b) { return _mm_packs_epi16(a, b); }
  static V Add8(V a, V b) { return _mm_add_epi8(a, b); }
  static V AddSatU8(V a, V b) { return _mm_adds_epu8(a, b); }
  static V SubSatU8(V a, V b) { return _mm_subs_epu8(a, b); }
  static V MaxU8(V a, V b) { return _mm_max_epu8(a, b); }
  static V MinU8(V a, V b) { return _mm_min_epu8(a, b); }
  static V Eq8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  // Bit w set where 32-bit word w is all ones.
  static unsigned AllOnesWords(V v) {
    return static_cast<unsigned>(
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, _mm_set1_epi32(-1)))));
  }
  // Bytes of a where the mask is set, else bytes of b.
  static V Select(V mask, V a, V b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
};

}  // namespace
}  // namespace qx
