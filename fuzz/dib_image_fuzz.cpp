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
  if (layout.fileHeader.bfType != qx::kBmpMark || !layout.rowsFit || layout.header.biHeight < 0) abort();
  if (layout.colors != NumOfPalletColors(&layout.header) ||
      layout.infoSize != 40 + 4 * layout.colors)
    abort();
  const uint64_t rows =
      uint64_t(BytesPerLine(&layout.header)) * static_cast<uint64_t>(layout.header.biHeight);
  if (rows != layout.pixelBytes) abort();
  // What the loaders copy: the sanitizer checks every byte is inside.
  volatile BYTE sum = 0;
  for (uint32_t i = 0; i < layout.infoSize; ++i) sum = static_cast<BYTE>(sum + data[14 + i]);
  if (layout.pixelBytes != 0)
    sum = static_cast<BYTE>(sum + data[layout.offBits] +
                            data[layout.offBits + layout.pixelBytes - 1]);
  for (uint32_t i = 0; i < layout.pixelBytes; i += 4093)
    sum = static_cast<BYTE>(sum + data[layout.offBits + i]);
  return 0;
}
