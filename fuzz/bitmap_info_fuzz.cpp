// Any bytes as the file of LoadBitmapInfo: with a whole marked file header and
// no OS/2 header it gives a block of the 40-byte header, the masks of
// BI_BITFIELDS and NumOfPalletColors table entries from where the file has
// them, zero past its end; otherwise nothing.
#include <stdlib.h>
#include <string.h>

#include "bitmap/bmp_read.h"
#include "qx_utility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::MemorySource memory = {data, size};
  BITMAPINFO* info = qx::ReadBitmapInfoFrom(memory.Source());
  const bool marked = size >= 14 && data[0] == 'B' && data[1] == 'M' && data[6] == 0 &&
                      data[7] == 0 && data[8] == 0 && data[9] == 0;
  BYTE file[40] = {};  // the file's header, zero past the end
  if (size > 14) memcpy(file, data + 14, size - 14 < 40 ? size - 14 : 40);
  DWORD biSize;
  memcpy(&biSize, file, 4);
  if ((info != nullptr) != (marked && biSize != 12)) abort();
  if (info == nullptr) return 0;
  // A header of 41 to 124 bytes is cut to 40; the three masks of BI_BITFIELDS
  // (bytes 40..51 of a header that holds them, else the 12 bytes after it)
  // and the table follow the record's header.
  const size_t headerBytes = biSize >= 40 && biSize <= 124 ? biSize : 40;
  if (headerBytes != 40) file[0] = 40, file[1] = file[2] = file[3] = 0;
  if (memcmp(info, file, 40) != 0) abort();
  const bool bitfields = info->bmiHeader.biCompression == 3;
  const size_t masksAfter = bitfields && headerBytes < 52 ? 12 : 0;
  const size_t maskStart = masksAfter != 0 ? 14 + headerBytes : 54;
  const size_t tableStart = 14 + headerBytes + masksAfter;
  const size_t maskBytes = bitfields ? 12 : 0;
  const size_t table = 4 * size_t{NumOfPalletColors(&info->bmiHeader)};
  const BYTE* got = reinterpret_cast<const BYTE*>(info->bmiColors);
  for (size_t i = 0; i < maskBytes; ++i)
    if (got[i] != (maskStart + i < size ? data[maskStart + i] : 0)) abort();
  for (size_t i = 0; i < table; ++i)
    if (got[maskBytes + i] != (tableStart + i < size ? data[tableStart + i] : 0)) abort();
  free(info);
  return 0;
}
