// The BMP readers' parsing, on any byte source: a file read by the C runtime
// or an image in memory. Portable core, so that it can be fuzzed natively.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

// Reads up to `bytes` bytes at `offset` into `to`; returns how many it read
// (fewer at the end of the source, 0 past it or on error).
struct ByteSource {
  size_t (*readAt)(void* context, uint64_t offset, void* to, size_t bytes);
  void* context;
  size_t Read(uint64_t offset, void* to, size_t bytes) const {
    return readAt(context, offset, to, bytes);
  }
};

// A source over bytes in memory.
struct MemorySource {
  const BYTE* bytes;
  size_t length;
  ByteSource Source();
};

// LoadBitmapData on a source: the 54 header bytes must be there; a colour
// table or pixel rows that the source holds only in part are loaded with the
// missing bytes zero. Returns 1 with the record filled, or 0 with it zeroed.
int LoadBitmapFrom(const ByteSource& source, DibSurface* surface);

// LoadBitmapInfo on a source: the header block (40 bytes and the colour
// table) from offset 14, the missing bytes zero, or null for a source without
// a complete marked file header or when memory runs out.
BITMAPINFO* ReadBitmapInfoFrom(const ByteSource& source);

// Where a BMP image in memory keeps its parts, as the DIB-section loaders
// take them.
struct DibImageLayout {
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER header;
  uint32_t colors;      // colour-table entries
  uint32_t infoSize;    // 40 + 4 x colors, from image offset 14
  uint32_t offBits;     // where the pixel rows start
  uint32_t pixelBytes;  // stride x height, never 0
};

// Checks a BMP image of `length` bytes (0: the caller vouches for the image
// and only the headers are read). False for an image no loader takes: no "BM"
// mark or non-zero reserved words, sizes that do not fit, no pixels (GDI
// makes no section without them), or parts past the length.
bool CheckDibImage(const BYTE* image, size_t length, DibImageLayout* layout);

}  // namespace qx
