// 24-bit test surfaces whose pixel buffer sits flush against memory that
// faults: under Windows an inaccessible page right after the buffer (or right
// before it), natively an exact-size heap block that AddressSanitizer guards.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "bitmap/surface.h"
#include "qx_utility.h"

namespace qxtest {

enum class Guard { kAfter, kBefore };

// Owns both the bitmap header and the pixel buffer. The DibSurface from get() merely points at
// them, so it must not be used after this object is gone; copying is deleted because two owners
// would free the same memory.
class GuardedSurface {
 public:
  GuardedSurface(int width, int height, Guard guard = Guard::kAfter) {
    memset(&surface_, 0, sizeof surface_);
    // Rows are padded to a multiple of 4 bytes: a width of 7 needs 21 and takes 24.
    stride_ = (width * 3 + 3) & ~3;
    size_ = static_cast<size_t>(stride_) * height;
    info_ = static_cast<BITMAPINFO*>(calloc(1, sizeof(BITMAPINFO)));
    info_->bmiHeader.biSize = 40;
    info_->bmiHeader.biWidth = width;
    // A positive height means bottom-up rows, which at() relies on when it flips y.
    info_->bmiHeader.biHeight = height;
    info_->bmiHeader.biPlanes = 1;
    info_->bmiHeader.biBitCount = 24;
#ifdef _WIN32
    const size_t page = 4096;
    const size_t body = (size_ + page - 1) / page * page;
    // Reserves the body plus a page on each side. Only the body is committed below, so touching
    // either outer page faults.
    base_ = static_cast<BYTE*>(VirtualAlloc(nullptr, body + 2 * page, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(base_ + page, body, MEM_COMMIT, PAGE_READWRITE);
    // With kAfter the buffer ends where the body ends: 144 bytes start at offset 3952 of a
    // 4096-byte body. The opposite side then has slack that does not fault, so each guard catches
    // overruns in one direction.
    pixels_ = guard == Guard::kAfter ? base_ + page + body - size_ : base_ + page;
#else
    (void)guard;
    pixels_ = static_cast<BYTE*>(malloc(size_));
#endif
    memset(pixels_, 0, size_);
    surface_.fileHeader.bfType = qx::kBmpMark;
    surface_.info = info_;
    surface_.pixels = pixels_;
  }
  ~GuardedSurface() {
#ifdef _WIN32
    // MEM_RELEASE needs size 0 and the address VirtualAlloc returned, which is why base_ is kept
    // besides pixels_.
    VirtualFree(base_, 0, MEM_RELEASE);
#else
    free(pixels_);
#endif
    free(info_);
  }
  GuardedSurface(const GuardedSurface&) = delete;
  GuardedSurface& operator=(const GuardedSurface&) = delete;

  DibSurface* get() { return &surface_; }
  int width() const { return info_->bmiHeader.biWidth; }
  int height() const { return info_->bmiHeader.biHeight; }
  int stride() const { return stride_; }
  size_t size() const { return size_; }
  BYTE* bytes() { return pixels_; }
  // The pixel at column x of top-down row y.
  BYTE* at(int x, int y) {
    return pixels_ + static_cast<size_t>(height() - 1 - y) * stride_ + 3 * static_cast<size_t>(x);
  }
  void Fill(BYTE b, BYTE g, BYTE r) {
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        at(x, y)[0] = b;
        at(x, y)[1] = g;
        at(x, y)[2] = r;
      }
  }

 private:
  DibSurface surface_;
  BITMAPINFO* info_;
  BYTE* pixels_;
  int stride_;
  size_t size_;
#ifdef _WIN32
  BYTE* base_;
#endif
};

}  // namespace qxtest
