// Internal helpers of the bitmap family shared by the BMP file reader, the
// DIB-section makers and the blitters.
#pragma once
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

constexpr WORD kBmpMark = 19778;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;  // the header of OS/2 files

// Colour-table entries for a bit count alone: 1 -> 2, 4 -> 16, 8 -> 256.
WORD PaletteEntriesForBitCount(WORD bitCount);

// True when a file header carries the "BM" mark and zero reserved words.
bool IsBmpFileHeader(const BITMAPFILEHEADER& header);

// Bytes of pixel rows a header describes (stride x height), or false for a
// header no loader accepts: a negative height or stride, or a size that does
// not fit a signed 32-bit count. A width or height of 0 gives 0 bytes.
bool PixelBytesOf(const BITMAPINFOHEADER& header, uint32_t* bytes);

// True for a header whose rows the loaders can hand out as pixels: not the
// 12-byte header of OS/2 files, and rows stored plain (BI_RGB, or BI_BITFIELDS
// masks over plain rows), not compressed (RLE and the rest).
bool HasPlainRows(const BITMAPINFOHEADER& header);

// Bytes of the file's info header: biSize for headers of 40 to 124 bytes,
// whose masks and colour table follow them; 40 for any other size.
uint32_t FileInfoHeaderBytes(const BITMAPINFOHEADER& header);

// Entries the record's info holds after its 40-byte header: the three colour
// masks of a BI_BITFIELDS header, then the colour table.
uint32_t RecordInfoEntries(const BITMAPINFOHEADER& header);

// File offsets of a header's three BI_BITFIELDS masks (bytes 40..51 of a
// header that holds them, else the 12 bytes after it) and of its colour table
// (after the header and any masks that follow it).
uint32_t MaskStart(const BITMAPINFOHEADER& header);
uint32_t TableStart(const BITMAPINFOHEADER& header);

// The largest offset at which a loader finds rows right after the table:
// file header, 124-byte header, masks and 256 colours.
constexpr uint32_t kLargestTableEnd = kFileHeaderSize + 124 + 12 + 4 * 256;

// Where the pixel rows start: bfOffBits, or with 0 straight after the colour
// table of `colors` entries (TableStart).
uint64_t PixelStart(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& header, uint32_t colors);

// The record's header from the file's: its first 40 bytes; a larger header's
// biSize becomes 40, so the record's block (the header, the masks, the colour
// table) stays a plain BITMAPINFO.
void CopyRecordHeader(const BITMAPINFOHEADER& file, BITMAPINFOHEADER* record);

#ifdef _WIN32
// Gives a DIB-section record its memory device context with the bitmap
// selected. The context's previous bitmap is not kept.
int AttachSurfaceDC(HDC model, DibSurface* surface);
#endif

}  // namespace qx
