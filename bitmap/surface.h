// Internal helpers of the bitmap family shared by the BMP file reader, the
// DIB-section makers and the blitters.
#pragma once
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

constexpr WORD kBmpMark = 19778;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;

// Colour-table entries for a bit count alone: 1 -> 2, 4 -> 16, 8 -> 256.
WORD PaletteEntriesForBitCount(WORD bitCount);

// True when a file header carries the "BM" mark and zero reserved words.
bool IsBmpFileHeader(const BITMAPFILEHEADER& header);

// Bytes of pixel rows a header describes (stride x height), or false for a
// header no loader accepts: a negative height or stride, or a size that does
// not fit a signed 32-bit count. A width or height of 0 gives 0 bytes.
bool PixelBytesOf(const BITMAPINFOHEADER& header, uint32_t* bytes);

#ifdef _WIN32
// Gives a DIB-section record its memory device context with the bitmap
// selected. The context's previous bitmap is not kept.
int AttachSurfaceDC(HDC model, DibSurface* surface);
#endif

}  // namespace qx
