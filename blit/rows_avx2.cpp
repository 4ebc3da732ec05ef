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
  static V Load(const BYTE* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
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
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Select(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
  static bool AllZero(V v) { return _mm256_testz_si256(v, v) != 0; }
};

}  // namespace

const RowLoops kAvx2Loops = VectorRows<Avx2Ops>::Table("avx2");

}  // namespace qx
