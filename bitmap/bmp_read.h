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

// The record's info block for a file's header: its 40-byte header
// (CopyRecordHeader), then RecordInfoEntries entries: the three masks of a
// BI_BITFIELDS header and the colour table, each read from where the file has
// it, the bytes the source lacks zero. Null when memory runs out.
BITMAPINFO* ReadRecordInfo(const ByteSource& source, const BITMAPINFOHEADER& header);

// LoadBitmapData on a source: the 54 header bytes must be there, and rows the
// loaders hand out (HasPlainRows); a colour table or pixel rows that the
// source holds only in part are loaded with the missing bytes zero. Returns 1
// with the record filled, or 0 with it zeroed.
int LoadBitmapFrom(const ByteSource& source, DibSurface* surface);

// LoadBitmapInfo on a source: the record's info block (ReadRecordInfo);
// null for a source without a complete marked file header, for an OS/2
// header, or when memory runs out.
BITMAPINFO* ReadBitmapInfoFrom(const ByteSource& source);

// Where a BMP image in memory keeps its parts, as the DIB-section loaders
// take them.
struct DibImageLayout {
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER header;
  uint32_t colors;      // colour-table entries
  uint32_t tableStart;  // image offset of the colour table (TableStart)
  uint64_t pixelStart;  // where the pixel rows start (PixelStart)
  uint32_t pixelBytes;  // stride x height (0 without rows, or when they do not fit)
  bool rowsFit;         // stride and size fit 32 bits: the rows can be copied
};

// Checks a BMP image of `length` bytes (0: the caller vouches for the image
// and only the headers are read). False for an image no loader takes before
// GDI is asked for its section: no "BM" mark or non-zero reserved words, a
// negative height, an OS/2 header or compressed rows, or, with a known
// length, headers, colour table or rows past it (rows whose size does not fit count as past it). An
// image of unknown length whose rows do not fit is passed on with rowsFit false: GDI decides
// whether it has a section, and its rows are never copied.
bool CheckDibImage(const BYTE* image, size_t length, DibImageLayout* layout);

}  // namespace qx
