// The SSE2 table: the row loops of vector_rows.h on 16-byte registers. This
// file alone is built with -msse2; the library's baseline stays MMX.
#include <emmintrin.h>

#include "blit/vector_rows.h"

namespace qx {
namespace {

struct Sse2Ops {
  using V = __m128i;
  static constexpr int kBytes = 16;
  static V Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(BYTE* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V Zero() { return _mm_setzero_si128(); }
  static V Set16(short v) { return _mm_set1_epi16(v); }
  static V Set8(char v) { return _mm_set1_epi8(v); }
  static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
  static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V SubSat16(V a, V b) { return _mm_subs_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V Srl8(V a) { return _mm_srli_epi16(a, 8); }
  static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
  static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
  static V PackUs16(V a, V b) { return _mm_packus_epi16(a, b); }
  static V Add8(V a, V b) { return _mm_add_epi8(a, b); }
  static V AddSatU8(V a, V b) { return _mm_adds_epu8(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  // Bytes of a where the mask is set, else bytes of b.
  static V Select(V mask, V a, V b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  static bool AllZero(V v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
  }
};

}  // namespace

const RowLoops kSse2Loops = VectorRows<Sse2Ops>::Table("sse2", {});

}  // namespace qx
