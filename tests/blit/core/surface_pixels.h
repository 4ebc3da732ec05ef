// Heap surfaces for the key, scaling and HSB tests, addressed by image
// coordinates (y from the top) independently of the library's row addressing.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "qx_utility.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/model_math.h"

namespace qxtest {

// A surface whose info block holds exactly `colors` table entries (biClrUsed
// says so when it is not the full 256), so a read past the table leaves the
// block and the sanitizer sees it.
class TestSurface {
 public:
  TestSurface(int width, int height, int bitCount, uint32_t seed, int colors = -1) {
    memset(&s_, 0, sizeof s_);
    const int entries = colors >= 0 ? colors : (bitCount == 8 ? 256 : 0);
    s_.fileHeader.bfType = qx::kBmpMark;
    s_.info = static_cast<BITMAPINFO*>(calloc(1, 40 + 4 * static_cast<size_t>(entries)));
    BITMAPINFOHEADER& h = s_.info->bmiHeader;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bitCount);
    h.biClrUsed = (bitCount == 8 && entries != 256) ? static_cast<DWORD>(entries) : 0;
    for (int i = 0; i < entries; ++i)
      s_.info->bmiColors[i] = RGBQUAD{PatternByte(seed + 99, 3 * i), PatternByte(seed + 99, 3 * i + 1),
                                      PatternByte(seed + 99, 3 * i + 2), PatternByte(seed + 99, 9999 + i)};
    stride_ = ((width * bitCount + 31) / 32) * 4;
    size_ = static_cast<size_t>(stride_) * height;
    s_.pixels = static_cast<BYTE*>(malloc(size_ ? size_ : 1));
    for (size_t i = 0; i < size_; ++i) s_.pixels[i] = PatternByte(seed, static_cast<uint32_t>(i));
  }
  ~TestSurface() {
    free(s_.info);
    free(s_.pixels);
  }
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  DibSurface* get() { return &s_; }
  BITMAPINFO* info() { return s_.info; }
  int width() const { return s_.info->bmiHeader.biWidth; }
  int height() const { return s_.info->bmiHeader.biHeight; }
  int bits() const { return s_.info->bmiHeader.biBitCount; }
  int stride() const { return stride_; }
  RGBQUAD& color(int i) { return s_.info->bmiColors[i]; }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
  // The first byte of pixel (x, y), y counted from the top of the image.
  BYTE* At(int x, int y) {
    return s_.pixels + static_cast<size_t>(height() - 1 - y) * stride_ + static_cast<size_t>(x) * bits() / 8;
  }
  void Set(int x, int y, BYTE b, BYTE g, BYTE r) {
    BYTE* p = At(x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
  void Fill(BYTE value) { memset(s_.pixels, value, size_); }

  std::vector<BYTE> Bytes() const { return std::vector<BYTE>(s_.pixels, s_.pixels + size_); }
  void Restore(const std::vector<BYTE>& bytes) { memcpy(s_.pixels, bytes.data(), size_); }
  std::vector<BYTE> Table() const {
    const size_t n = 40 + 4 * static_cast<size_t>(entries());
    const BYTE* p = reinterpret_cast<const BYTE*>(s_.info);
    return std::vector<BYTE>(p, p + n);
  }
  int entries() const {
    if (bits() != 8) return 0;
    return s_.info->bmiHeader.biClrUsed ? static_cast<int>(s_.info->bmiHeader.biClrUsed) : 256;
  }

 private:
  DibSurface s_;
  int stride_ = 0;
  size_t size_ = 0;
};

// The index of the first differing byte, or -1.
inline long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

}  // namespace qxtest
