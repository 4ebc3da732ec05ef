// The MMX word arithmetic shared by the blend loops: a + ((b - a) * w >> 8)
// per byte, with the difference and the product kept to their low 16 bits and
// the sum taken modulo 256. For weights 0..256 this is exactly the floor mix.
#pragma once
#include <mmintrin.h>
#include <stdint.h>
#include <string.h>

#include "qx_utility.h"

namespace qx {

// Eight bytes a and b, weights for bytes 0-3 in wLow and 4-7 in wHigh.
inline __m64 MmxMix8(__m64 a, __m64 b, __m64 wLow, __m64 wHigh) {
  const __m64 zero = _mm_setzero_si64();
  const __m64 dLow = _mm_srli_pi16(
      _mm_mullo_pi16(_mm_sub_pi16(_mm_unpacklo_pi8(b, zero), _mm_unpacklo_pi8(a, zero)), wLow), 8);
  const __m64 dHigh = _mm_srli_pi16(
      _mm_mullo_pi16(_mm_sub_pi16(_mm_unpackhi_pi8(b, zero), _mm_unpackhi_pi8(a, zero)), wHigh), 8);
  return _mm_add_pi8(a, _mm_packs_pu16(dLow, dHigh));
}

// Four bytes (the low half of the registers).
inline __m64 MmxMix4(__m64 a, __m64 b, __m64 w) {
  const __m64 zero = _mm_setzero_si64();
  const __m64 d = _mm_srli_pi16(
      _mm_mullo_pi16(_mm_sub_pi16(_mm_unpacklo_pi8(b, zero), _mm_unpacklo_pi8(a, zero)), w), 8);
  return _mm_add_pi8(a, _mm_packs_pu16(d, zero));
}

// Byte-wise words of the low four bytes of v.
inline __m64 MmxWidenLow(__m64 v) { return _mm_unpacklo_pi8(v, _mm_setzero_si64()); }
inline __m64 MmxWidenHigh(__m64 v) { return _mm_unpackhi_pi8(v, _mm_setzero_si64()); }

inline __m64 MmxLoad8(const BYTE* p) {
  __m64 v;
  memcpy(&v, p, 8);
  return v;
}
inline __m64 MmxLoad4(const BYTE* p) {
  int32_t v;
  memcpy(&v, p, 4);
  return _mm_cvtsi32_si64(v);
}
// One pixel: three bytes, nothing read past them.
inline __m64 MmxLoad3(const BYTE* p) {
  return _mm_cvtsi32_si64(static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16)));
}
inline void MmxStore8(BYTE* p, __m64 v) { memcpy(p, &v, 8); }
inline void MmxStore4(BYTE* p, __m64 v) {
  const int32_t word = _mm_cvtsi64_si32(v);
  memcpy(p, &word, 4);
}
inline void MmxStore3(BYTE* p, __m64 v) {
  const uint32_t word = static_cast<uint32_t>(_mm_cvtsi64_si32(v));
  p[0] = static_cast<BYTE>(word);
  p[1] = static_cast<BYTE>(word >> 8);
  p[2] = static_cast<BYTE>(word >> 16);
}

}  // namespace qx
