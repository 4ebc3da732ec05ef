// Parsing of BMP files and images, shared by the plain reader, the header
// reader and the DIB-section loaders.
#include "bitmap/bmp_read.h"

#include <stdlib.h>
#include <string.h>

#include "bitmap/surface.h"

namespace qx {

namespace {

size_t ReadMemory(void* context, uint64_t offset, void* to, size_t bytes) {
  const MemorySource* m = static_cast<const MemorySource*>(context);
  // Tested first, so that length - offset below is positive.
  if (offset >= m->length) return 0;
  const size_t n = bytes < m->length - offset ? bytes : static_cast<size_t>(m->length - offset);
  memcpy(to, m->bytes + offset, n);
  return n;
}

// Reads `bytes` bytes at `offset`; what the source does not hold is zero.
void ReadPadded(const ByteSource& source, uint64_t offset, void* to, size_t bytes) {
  const size_t got = bytes != 0 ? source.Read(offset, to, bytes) : 0;
  if (got < bytes) memset(static_cast<BYTE*>(to) + got, 0, bytes - got);
}

}  // namespace

// The result points at this object, which must therefore outlive every read made through it.
ByteSource MemorySource::Source() { return ByteSource{&ReadMemory, this}; }

// Packs the info into one malloc block for the caller to free: 40 header bytes, then masks, then
// colours, wherever the file keeps them. What the source lacks becomes zero, so null means only
// that the allocation failed.
BITMAPINFO* ReadRecordInfo(const ByteSource& source, const BITMAPINFOHEADER& header) {
  const size_t colors = NumOfPalletColors(&header);
  const size_t masks = RecordInfoEntries(header) - colors;
  BITMAPINFO* info = static_cast<BITMAPINFO*>(malloc(kInfoHeaderSize + 4 * (masks + colors)));
  if (info == nullptr) return nullptr;
  CopyRecordHeader(header, &info->bmiHeader);
  ReadPadded(source, MaskStart(header), info->bmiColors, 4 * masks);
  ReadPadded(source, TableStart(header), info->bmiColors + masks, 4 * colors);
  return info;
}

// On success the record owns two malloc blocks, info and pixels; on failure it is all zero and
// owns nothing. Pointers it held before are overwritten, not freed.
int LoadBitmapFrom(const ByteSource& source, DibSurface* surface) {
  memset(surface, 0, sizeof *surface);
  BITMAPINFOHEADER header;
  uint32_t size = 0;
  // The order matters: header is uninitialised until its read succeeds, and PixelBytesOf, last,
  // sets the size to allocate.
  if (source.Read(0, &surface->fileHeader, kFileHeaderSize) != kFileHeaderSize ||
      source.Read(kFileHeaderSize, &header, kInfoHeaderSize) != kInfoHeaderSize ||
      !IsBmpFileHeader(surface->fileHeader) || !HasPlainRows(header) ||
      !PixelBytesOf(header, &size)) {
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  const uint64_t pixelStart = PixelStart(surface->fileHeader, header, NumOfPalletColors(&header));
  BITMAPINFO* info = ReadRecordInfo(source, header);
  BYTE* pixels = static_cast<BYTE*>(malloc(size));
  if (info == nullptr || pixels == nullptr) {
    // Either pointer may be null here, which free accepts.
    free(info);
    free(pixels);
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  ReadPadded(source, pixelStart, pixels, size);
  surface->info = info;
  surface->pixels = pixels;
  return 1;
}

BITMAPINFO* ReadBitmapInfoFrom(const ByteSource& source) {
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER header;
  if (source.Read(0, &fileHeader, kFileHeaderSize) != kFileHeaderSize ||
      !IsBmpFileHeader(fileHeader))
    return nullptr;
  // A cut-off info header is padded with zeros here, where LoadBitmapFrom refuses it.
  ReadPadded(source, kFileHeaderSize, &header, kInfoHeaderSize);
  if (header.biSize == kCoreHeaderSize) return nullptr;  // no such header to give
  return ReadRecordInfo(source, header);
}

// A length of 0 means unknown and skips the bounds checks. The result can then be true with
// rowsFit false and pixelBytes 0, so a caller must look at rowsFit before using the rows.
bool CheckDibImage(const BYTE* image, size_t length, DibImageLayout* layout) {
  if (image == nullptr) return false;
  if (length != 0 && length < kFileHeaderSize + kInfoHeaderSize) return false;
  memcpy(&layout->fileHeader, image, kFileHeaderSize);
  memcpy(&layout->header, image + kFileHeaderSize, kInfoHeaderSize);
  if (!IsBmpFileHeader(layout->fileHeader) || layout->header.biHeight < 0 ||
      !HasPlainRows(layout->header))
    return false;
  uint32_t size = 0;
  layout->rowsFit = PixelBytesOf(layout->header, &size);
  layout->colors = NumOfPalletColors(&layout->header);
  layout->tableStart = TableStart(layout->header);
  layout->pixelStart = PixelStart(layout->fileHeader, layout->header, layout->colors);
  layout->pixelBytes = size;
  // With a known length nothing is padded: table and rows must lie wholly inside. A 2 x 2 image of
  // 24 bits without a table has 8-byte rows and needs 54 + 16 = 70 bytes.
  if (length != 0 &&
      (!layout->rowsFit || uint64_t{layout->tableStart} + 4 * layout->colors > length ||
       layout->pixelStart + size > length))
    return false;
  return true;
}

}  // namespace qx
