// Any bytes as the BMP image of LoadDIBSectionIndirect and LoadDIBSection:
// when the checks take an image of known length, the header block and the
// pixel rows they name lie inside it, and they are what the headers say.
#include <stdlib.h>
#include <string.h>

#include "bitmap/surface.h"
#include "bitmap/bmp_read.h"
#include "qx_utility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // length 0 means a trusted image of unknown size
  qx::DibImageLayout layout;
  if (!qx::CheckDibImage(data, size, &layout)) return 0;
  if (layout.fileHeader.bfType != qx::kBmpMark || !layout.rowsFit || layout.header.biHeight < 0)
    abort();
  const BITMAPINFOHEADER& h = layout.header;
  if (h.biSize == 12 || (h.biCompression != 0 && h.biCompression != 3)) abort();
  // The table follows a header of 40 to 124 bytes and the masks of a
  // BI_BITFIELDS header too short to hold them.
  const uint32_t headerBytes = h.biSize >= 40 && h.biSize <= 124 ? h.biSize : 40;
  const uint32_t tableStart =
      14 + headerBytes + (headerBytes < 52 && h.biCompression == 3 ? 12 : 0);
  const uint64_t start = layout.fileHeader.bfOffBits != 0
                             ? layout.fileHeader.bfOffBits
                             : tableStart + 4 * uint64_t{layout.colors};
  if (layout.colors != NumOfPalletColors(&h) || layout.tableStart != tableStart ||
      layout.pixelStart != start)
    abort();
  const uint64_t rows = uint64_t(BytesPerLine(&h)) * static_cast<uint64_t>(h.biHeight);
  if (rows != layout.pixelBytes) abort();
  // What the loaders copy: the sanitizer checks every byte is inside.
  volatile BYTE sum = 0;
  for (uint32_t i = 0; i < 40; ++i) sum = static_cast<BYTE>(sum + data[14 + i]);
  // The rest of the header and the masks of BI_BITFIELDS, which GDI and the
  // record take.
  for (uint32_t i = 54; i < tableStart; ++i) sum = static_cast<BYTE>(sum + data[i]);
  for (uint32_t i = 0; i < 4 * layout.colors; ++i)
    sum = static_cast<BYTE>(sum + data[layout.tableStart + i]);
  if (layout.pixelBytes != 0)
    sum = static_cast<BYTE>(sum + data[layout.pixelStart] +
                            data[layout.pixelStart + layout.pixelBytes - 1]);
  for (uint32_t i = 0; i < layout.pixelBytes; i += 4093)
    sum = static_cast<BYTE>(sum + data[layout.pixelStart + i]);
  return 0;
}
