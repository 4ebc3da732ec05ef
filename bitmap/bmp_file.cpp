// Plain BMP file reading and writing into heap-backed DibSurface records.
//
// The reader takes the header as the 40-byte BITMAPINFOHEADER, the colour
// table from offset 54 and the pixel rows from bfOffBits (or straight after the
// table when bfOffBits is 0). A file that is shorter than its headers promise,
// or whose sizes do not fit, is refused with an all-zero record.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bitmap/surface.h"

namespace {

long FileLength(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  const long length = ftell(file);
  if (fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

bool ReadExactly(FILE* file, void* to, size_t bytes) { return fread(to, 1, bytes, file) == bytes; }

}  // namespace

extern "C" int QX_API LoadBitmapData(const char* path, DibSurface* surface) {
  if (path == nullptr || surface == nullptr) return 0;
  FILE* file = fopen(path, "rb");
  if (file == nullptr) return 0;
  memset(surface, 0, sizeof *surface);

  BITMAPINFOHEADER header;
  BITMAPINFO* info = nullptr;
  BYTE* pixels = nullptr;
  const long length = FileLength(file);
  uint32_t size = 0;
  bool ok = length >= 0 && ReadExactly(file, &surface->fileHeader, qx::kFileHeaderSize) &&
            ReadExactly(file, &header, qx::kInfoHeaderSize) &&
            qx::IsBmpFileHeader(surface->fileHeader) && qx::PixelBytesOf(header, &size);
  if (ok) {
    const uint32_t colors = NumOfPalletColors(&header);
    const uint32_t tableEnd = qx::kFileHeaderSize + qx::kInfoHeaderSize + 4 * colors;
    const uint32_t offBits = surface->fileHeader.bfOffBits;
    const uint64_t pixelStart = offBits != 0 ? offBits : tableEnd;
    ok = tableEnd <= static_cast<uint64_t>(length) &&
         pixelStart + size <= static_cast<uint64_t>(length);
    if (ok) {
      info = static_cast<BITMAPINFO*>(malloc(qx::kInfoHeaderSize + 4 * colors));
      pixels = static_cast<BYTE*>(malloc(size));
      ok = info != nullptr && pixels != nullptr;
    }
    if (ok) {
      memcpy(info, &header, qx::kInfoHeaderSize);
      ok = ReadExactly(file, info->bmiColors, 4 * colors) &&
           fseek(file, static_cast<long>(pixelStart), SEEK_SET) == 0 &&
           ReadExactly(file, pixels, size);
    }
  }
  fclose(file);
  if (!ok) {
    free(info);
    free(pixels);
    memset(surface, 0, sizeof *surface);
    return 0;
  }
  surface->info = info;
  surface->pixels = pixels;
  return 1;
}

// Writes the record's file header as it stands, the 40-byte header, the colour
// table and the pixel rows back to back. Write errors are not detected.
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
  const WORD colors = NumOfPalletColors(&header);
  if (colors != 0) fwrite(surface->info->bmiColors, 4, colors, file);
  fwrite(surface->pixels, 1, static_cast<size_t>(stride) * static_cast<size_t>(header.biHeight),
         file);
  fclose(file);
  return 1;
}
