// Any bytes as a BMP file, read from memory: the reader either refuses with
// an all-zero record or loads a record whose colour table and rows are what
// the bytes hold (zero past their end) and fit what it allocated; the record
// saves and releases cleanly.
#include <stdlib.h>
#include <string.h>

#include "bitmap/bmp_read.h"
#include "bitmap/surface.h"
#include "qx_utility.h"

#ifdef _WIN32
static const char kNowhere[] = "NUL";
#else
static const char kNowhere[] = "/dev/null";
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Headers that promise more than 1 MiB of rows load, but only slowly:
  // they are skipped so the run stays in memory and quick.
  if (size >= 54) {
    BITMAPINFOHEADER h;
    memcpy(&h, data + 14, 40);
    uint32_t rows = 0;
    if (qx::PixelBytesOf(h, &rows) && rows > (1u << 20)) return 0;
  }
  DibSurface s;
  memset(&s, 0x77, sizeof s);
  qx::MemorySource memory = {data, size};
  if (qx::LoadBitmapFrom(memory.Source(), &s) == 1) {
    if (size < 54 || s.bitmap != nullptr || s.dc != nullptr) abort();
    const BITMAPINFOHEADER& h = s.info->bmiHeader;
    if (memcmp(&h, data + 14, 40) != 0 || memcmp(&s.fileHeader, data, 14) != 0) abort();
    const size_t colors = NumOfPalletColors(&h);
    const BYTE* table = reinterpret_cast<const BYTE*>(s.info->bmiColors);
    for (size_t i = 0; i < 4 * colors; ++i)
      if (table[i] != (54 + i < size ? data[54 + i] : 0)) abort();
    const size_t bytes = static_cast<size_t>(BytesPerLine(&h)) * static_cast<size_t>(h.biHeight);
    const size_t start = s.fileHeader.bfOffBits != 0 ? s.fileHeader.bfOffBits : 54 + 4 * colors;
    for (size_t i = 0; i < bytes; ++i)
      if (s.pixels[i] != (start + i < size ? data[start + i] : 0)) abort();
    SaveBitmapData(kNowhere, &s);
  } else {
    for (size_t i = 0; i < sizeof s; ++i)
      if (reinterpret_cast<const BYTE*>(&s)[i] != 0) abort();
  }
  DeleteBitmapData(&s);
  return 0;
}
