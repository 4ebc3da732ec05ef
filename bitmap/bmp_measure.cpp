// Row stride and colour-table size of a DIB header.
#include <limits.h>

#include "bitmap/surface.h"

namespace qx {

WORD PaletteEntriesForBitCount(WORD bitCount) {
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

bool IsBmpFileHeader(const BITMAPFILEHEADER& header) {
  return header.bfType == kBmpMark && header.bfReserved1 == 0 && header.bfReserved2 == 0;
}

// Works in 64 bits and refuses a header for which BytesPerLine would give another stride, so a
// buffer sized here can be stepped through with that function. A 5-pixel, 24-bit row has 120 bits:
// (120 + 31) >> 3 is 18, cleared to 16 bytes. *bytes is written only on success, and a zero width
// or height succeeds with 0.
bool PixelBytesOf(const BITMAPINFOHEADER& header, uint32_t* bytes) {
  const int64_t bits = int64_t{header.biWidth} * header.biPlanes * header.biBitCount;
  const int64_t stride = ((bits + 31) >> 3) & ~int64_t{3};
  if (stride < 0 || header.biHeight < 0) return false;
  if (stride != BytesPerLine(&header)) return false;  // the 32-bit product wrapped
  // The stride is known to fit 32 bits by now, so this product cannot overflow 64.
  const int64_t size = stride * header.biHeight;
  if (size > INT32_MAX) return false;
  *bytes = static_cast<uint32_t>(size);
  return true;
}

namespace {
constexpr DWORD kPlainRows = 0, kBitFields = 3;  // BI_RGB, BI_BITFIELDS
}  // namespace

bool HasPlainRows(const BITMAPINFOHEADER& header) {
  if (header.biSize == kCoreHeaderSize) return false;
  return header.biCompression == kPlainRows || header.biCompression == kBitFields;
}

// A biSize outside 40 to 124 counts as 40, which keeps the offsets built on it small.
uint32_t FileInfoHeaderBytes(const BITMAPINFOHEADER& header) {
  return header.biSize >= kInfoHeaderSize && header.biSize <= 124 ? header.biSize : kInfoHeaderSize;
}

uint32_t RecordInfoEntries(const BITMAPINFOHEADER& header) {
  return NumOfPalletColors(&header) + (header.biCompression == kBitFields ? 3u : 0u);
}

namespace {
constexpr uint32_t kMaskBytes = 12;
// True when the masks lie after the header, not in its bytes 40..51.
bool MasksFollowHeader(const BITMAPINFOHEADER& header) {
  // A header of 52 bytes or more already covers the masks; counting them again would move the
  // table 12 bytes too far.
  return header.biCompression == kBitFields &&
         FileInfoHeaderBytes(header) < kInfoHeaderSize + kMaskBytes;
}
}  // namespace

uint32_t MaskStart(const BITMAPINFOHEADER& header) {
  return kFileHeaderSize +
         (MasksFollowHeader(header) ? FileInfoHeaderBytes(header) : kInfoHeaderSize);
}

// With BI_BITFIELDS, a 40-byte header has its masks at 54 and its table at 66; a 56-byte one has
// them at 54 and 70.
uint32_t TableStart(const BITMAPINFOHEADER& header) {
  return kFileHeaderSize + FileInfoHeaderBytes(header) +
         (MasksFollowHeader(header) ? kMaskBytes : 0);
}

uint64_t PixelStart(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& header, uint32_t colors) {
  if (file.bfOffBits != 0) return file.bfOffBits;
  return uint64_t{TableStart(header)} + 4 * uint64_t{colors};
}

void CopyRecordHeader(const BITMAPINFOHEADER& file, BITMAPINFOHEADER* record) {
  *record = file;
  // The record holds masks and colours straight after 40 bytes, so a longer biSize would point
  // past their start. A biSize outside 40 to 124 stays as read.
  if (FileInfoHeaderBytes(file) != kInfoHeaderSize) record->biSize = kInfoHeaderSize;
}

}  // namespace qx

extern "C" WORD QX_API NumOfPalletColors(const BITMAPINFOHEADER* header) {
  if (header == nullptr) return 0;
  if (header->biClrUsed != 0) return static_cast<WORD>(header->biClrUsed);
  return qx::PaletteEntriesForBitCount(header->biBitCount);
}

// ((width x planes x bits + 31) >> 3) with the low two bits cleared, on the
// 32-bit signed product as the platform computes it (wrapping, not trapping).
extern "C" int QX_API BytesPerLine(const BITMAPINFOHEADER* header) {
  if (header == nullptr) return 0;
  const uint32_t product =
      static_cast<uint32_t>(header->biWidth) * header->biPlanes * header->biBitCount;
  const int32_t rounded = static_cast<int32_t>(product + 31u);
  return (rounded >> 3) & ~3;
}
