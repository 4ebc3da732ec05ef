// Any bytes as a BMP file, read from memory: the reader either refuses with
// an all-zero record or loads a record of plain rows whose header, colour
// masks, table and rows are what the bytes hold where the headers place them
// (zero past their end) and fit what it allocated; the record saves and
// releases cleanly.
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
    // The file's header, one of 41 to 124 bytes cut to 40; plain rows only.
    BITMAPINFOHEADER file;
    memcpy(&file, data + 14, 40);
    const size_t headerBytes = file.biSize >= 40 && file.biSize <= 124 ? file.biSize : 40;
    if (headerBytes != 40) file.biSize = 40;
    if (memcmp(&h, &file, 40) != 0 || memcmp(&s.fileHeader, data, 14) != 0) abort();
    if (h.biSize == 12 || (h.biCompression != 0 && h.biCompression != 3)) abort();
    // After the record's header: the three masks of BI_BITFIELDS (bytes 40..51
    // of a header that holds them, else the 12 bytes after it), then the table.
    const size_t colors = NumOfPalletColors(&h);
    const bool bitfields = h.biCompression == 3;
    const size_t masksAfter = bitfields && headerBytes < 52 ? 12 : 0;
    const size_t maskStart = masksAfter != 0 ? 14 + headerBytes : 54;
    const size_t tableStart = 14 + headerBytes + masksAfter;
    const BYTE* entries = reinterpret_cast<const BYTE*>(s.info->bmiColors);
    const size_t maskBytes = bitfields ? 12 : 0;
    for (size_t i = 0; i < maskBytes; ++i)
      if (entries[i] != (maskStart + i < size ? data[maskStart + i] : 0)) abort();
    for (size_t i = 0; i < 4 * colors; ++i)
      if (entries[maskBytes + i] != (tableStart + i < size ? data[tableStart + i] : 0)) abort();
    const size_t bytes = static_cast<size_t>(BytesPerLine(&h)) * static_cast<size_t>(h.biHeight);
    const size_t start =
        s.fileHeader.bfOffBits != 0 ? s.fileHeader.bfOffBits : tableStart + 4 * colors;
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
