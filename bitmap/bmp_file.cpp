// Plain BMP file reading and writing into heap-backed DibSurface records.
//
// The reader takes the header as the 40-byte BITMAPINFOHEADER, the masks of a
// BI_BITFIELDS header and the colour table from where the file has them (after
// a header of 40 to 124 bytes, else after 40), and the pixel rows from
// bfOffBits (or straight after the table when bfOffBits is 0). A file shorter
// than its headers promise loads, the bytes it lacks zero; one without its 54
// header bytes, or whose sizes do not fit, is refused with an all-zero record.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bitmap/bmp_read.h"
#include "bitmap/surface.h"

namespace {

size_t ReadFileAt(void* context, uint64_t offset, void* to, size_t bytes) {
  FILE* file = static_cast<FILE*>(context);
  if (offset > 0x7FFFFFFF || fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return 0;
  return fread(to, 1, bytes, file);
}

}  // namespace

extern "C" int QX_API LoadBitmapData(const char* path, DibSurface* surface) {
  if (path == nullptr || surface == nullptr) return 0;
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return 0;
  const int result = qx::LoadBitmapFrom(qx::ByteSource{&ReadFileAt, file}, surface);
  fclose(file);
  return result;
}

// Writes the record's file header as it stands, the 40-byte header, the masks
// and colour table of the record's info, and the pixel rows: at bfOffBits
// where that lies past the table, within what a loader's own header, masks and
// table can reach, and within bfSize; else right after the table. Write errors
// are not detected.
extern "C" int QX_API SaveBitmapData(const char* path, const DibSurface* surface) {
  if (path == nullptr || surface == nullptr || !qx::IsBmpFileHeader(surface->fileHeader)) return 0;
  // A marked record without its blocks cannot be written.
  if (surface->info == nullptr || surface->pixels == nullptr) return 0;
  const BITMAPINFOHEADER& header = surface->info->bmiHeader;
  const int stride = BytesPerLine(&header);
  if (stride < 0 || header.biHeight < 0) return 0;
  FILE* file = fopen(path, "wb");
  if (file == nullptr) return 0;
  fwrite(&surface->fileHeader, 1, qx::kFileHeaderSize, file);
  fwrite(&header, 1, qx::kInfoHeaderSize, file);
  const uint32_t entries = qx::RecordInfoEntries(header);
  if (entries != 0) fwrite(surface->info->bmiColors, 4, entries, file);
  const uint64_t rows = static_cast<uint64_t>(stride) * static_cast<uint64_t>(header.biHeight);
  // A file whose rows lay past its header and table (a larger header, a gap)
  // keeps its bfOffBits: zeros fill up to it, so the rows are read back from
  // where the header says. Only an offset a loaded file can have, whose rows
  // fit the header's own bfSize, is followed: a stray one adds nothing.
  static const BYTE kZeros[qx::kLargestTableEnd] = {};
  const BITMAPFILEHEADER& kept = surface->fileHeader;
  const uint64_t written = qx::kFileHeaderSize + qx::kInfoHeaderSize + 4u * uint64_t{entries};
  if (kept.bfOffBits > written && kept.bfOffBits <= qx::kLargestTableEnd &&
      kept.bfOffBits + rows <= kept.bfSize)
    fwrite(kZeros, 1, static_cast<size_t>(kept.bfOffBits - written), file);
  fwrite(surface->pixels, 1, static_cast<size_t>(rows), file);
  fclose(file);
  return 1;
}
