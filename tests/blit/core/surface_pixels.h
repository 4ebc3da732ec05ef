// Guarded surfaces for the key, scaling and HSB tests, addressed by image
// coordinates (y from the top) independently of the library's row addressing.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "qx_utility.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/surface_fixture.h"

namespace qxtest {

// A surface whose info block holds exactly `colors` table entries (biClrUsed
// says so when it is not the full 256), so a read past the table leaves the
// block, and whose rows sit against a no-access page on one side or the
// other (qx_test::EitherGuard).
class TestSurface {
 public:
  TestSurface(int width, int height, int bitCount, uint32_t seed, int colors = -1)
      : s_(qx_test::EitherGuard(width, height, bitCount,
                                colors >= 0 ? colors : (bitCount == 8 ? 256 : 0))) {
    for (size_t i = 0; i < s_.Size(); ++i) s_.Bytes()[i] = PatternByte(seed, static_cast<uint32_t>(i));
    for (int i = 0; i < s_.Colors(); ++i)
      s_.Color(i) = RGBQUAD{PatternByte(seed + 99, 3 * i), PatternByte(seed + 99, 3 * i + 1),
                            PatternByte(seed + 99, 3 * i + 2), PatternByte(seed + 99, 9999 + i)};
  }

  DibSurface* get() { return s_.get(); }
  BITMAPINFO* info() { return s_.info(); }
  int width() const { return s_.Width(); }
  int height() const { return s_.Height(); }
  int bits() const { return s_.BitCount(); }
  int stride() const { return s_.Stride(); }
  RGBQUAD& color(int i) { return s_.Color(i); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  // The first byte of pixel (x, y), y counted from the top of the image.
  BYTE* At(int x, int y) { return s_.Pixel(x, y); }
  void Set(int x, int y, BYTE b, BYTE g, BYTE r) {
    BYTE* p = At(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
  void Fill(BYTE value) { s_.Fill(value); }

  std::vector<BYTE> Bytes() const { return s_.Snapshot(); }
  void Restore(const std::vector<BYTE>& bytes) { s_.Restore(bytes); }
  std::vector<BYTE> Table() const {
    const size_t n = 40 + 4 * static_cast<size_t>(entries());
    const BYTE* p = reinterpret_cast<const BYTE*>(s_.get()->info);
    return std::vector<BYTE>(p, p + n);
  }
  int entries() const {
    if (bits() != 8) return 0;
    const DWORD used = s_.get()->info->bmiHeader.biClrUsed;
    return used ? static_cast<int>(used) : 256;
  }

 private:
  qx_test::TestSurface s_;
};

// floor(a / b) for b > 0, on exact integers.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The index of the first differing byte, or -1.
inline long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

}  // namespace qxtest
