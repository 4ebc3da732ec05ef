// Surfaces for tests and benchmarks: any depth, an exact-size colour table,
// and optionally a no-access page flush after the last pixel row in memory
// and/or right before the first, so that a loop reading or writing one byte
// outside the rows faults at once (natively and under Windows alike).
//
// Memory order is the record's own: bottom-up rows, so the first row in
// memory is the image's bottom row. Row(y) and Pixel(x, y) count y downward
// from the top of the image, as the drawing calls do.
//
// The fixture owns every block; never pass get() to DeleteBitmapData.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "qx_utility.h"

namespace qxtest {

struct SurfaceLayout {
  int width = 0;
  int height = 0;
  int bitCount = 24;
  // Colour-table entries; -1 gives the full table for 1, 4 and 8 bits and
  // none above. A count other than the full one is written to biClrUsed.
  int paletteColors = -1;
  // Bytes the pixel block holds past the last row (a host buffer longer than
  // its rows); with guardAfter the guard follows them.
  int extraRowBytes = 0;
  // A no-access page right after the pixel rows (the last row ends on it);
  // the info block then also ends on one.
  bool guardAfter = false;
  // A no-access page right before the pixel rows. With guardAfter as well,
  // the rows still end on the page after and this page sits below the
  // page-rounded region holding them.
  bool guardBefore = false;
};

// A surface with a no-access page after the rows, or before them.
inline SurfaceLayout Guarded(int width, int height, bool before = false, int bitCount = 24) {
  SurfaceLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bitCount = bitCount;
  layout.guardAfter = !before;
  layout.guardBefore = before;
  return layout;
}

// A surface guarded on one side, the side taken from a fixed pseudo-random
// sequence: surfaces made in a loop each meet both guards over the loop's
// rounds, whatever their number per round.
SurfaceLayout EitherGuard(int width, int height, int bitCount = 24, int paletteColors = -1);

// A block of `size` bytes placed flush against no-access pages as asked.
// Without guards it is a plain heap block of exactly `size` bytes (which
// AddressSanitizer guards natively).
class GuardedBlock {
 public:
  GuardedBlock(size_t size, bool guardAfter, bool guardBefore);
  ~GuardedBlock();
  GuardedBlock(const GuardedBlock&) = delete;
  GuardedBlock& operator=(const GuardedBlock&) = delete;
  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  void* base_ = nullptr;  // mapped region, or null for a heap block
  size_t mapped_ = 0;
};

class TestSurface {
 public:
  explicit TestSurface(const SurfaceLayout& layout);
  // The layout's surface with FillRandom(seed) bytes.
  TestSurface(const SurfaceLayout& layout, uint32_t seed);
  // A patterned surface without guards, the most common case.
  TestSurface(int width, int height, int bitCount = 24, uint32_t seed = 1);
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  DibSurface* get() { return &surface_; }
  const DibSurface* get() const { return &surface_; }
  BITMAPINFO* info() { return surface_.info; }
  const SurfaceLayout& layout() const { return layout_; }
  int Width() const { return layout_.width; }
  int Height() const { return layout_.height; }
  int BitCount() const { return layout_.bitCount; }
  int Stride() const { return stride_; }
  // Bytes of pixel rows: Stride() x Height().
  size_t Size() const { return pixels_.size() - static_cast<size_t>(layout_.extraRowBytes); }
  // Colour-table entries the info block holds.
  int Colors() const { return colors_; }
  RGBQUAD& Color(int index) { return surface_.info->bmiColors[index]; }
  // Entries the header declares now (biClrUsed, 0 meaning the full table);
  // none above 8 bits.
  int TableEntries() const;

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

  // The first byte of image row y (0 = top row).
  uint8_t* Row(int imageY);
  // The first byte of pixel (x, y), y from the top; for depths below 8 the
  // byte holding the pixel.
  uint8_t* Pixel(int x, int y);
  uint8_t* Bytes() { return pixels_.data(); }

  // Seeded bytes into every row byte (padding included) and every colour
  // entry; the same seed always gives the same surface.
  void FillRandom(uint32_t seed);
  void Fill(uint8_t value);
  // Every 24-bit pixel set to one colour, padding left alone.
  void FillColor(uint8_t blue, uint8_t green, uint8_t red);
  // One 24-bit pixel, y from the top.
  void SetPixel(int x, int y, uint8_t blue, uint8_t green, uint8_t red);

  std::vector<uint8_t> Snapshot() const;
  void Restore(const std::vector<uint8_t>& bytes);

 private:
  SurfaceLayout layout_;
  int stride_ = 0;
  int colors_ = 0;
  GuardedBlock info_;
  GuardedBlock pixels_;
  DibSurface surface_{};
};

// The page size the guards use.
size_t PageSize();

// The index of the first differing byte, or -1 (0 when the sizes differ).
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace qxtest
