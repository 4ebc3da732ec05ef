// Any bytes as the file of LoadBitmapInfo: with a whole marked file header it
// gives a block of 40 + 4 x NumOfPalletColors bytes holding the file's bytes
// from offset 14, zero past their end; otherwise nothing.
#include <stdlib.h>
#include <string.h>

#include "bitmap/bmp_read.h"
#include "qx_utility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::MemorySource memory = {data, size};
  BITMAPINFO* info = qx::ReadBitmapInfoFrom(memory.Source());
  const bool marked = size >= 14 && data[0] == 'B' && data[1] == 'M' && data[6] == 0 &&
                      data[7] == 0 && data[8] == 0 && data[9] == 0;
  if ((info != nullptr) != marked) abort();
  if (info == nullptr) return 0;
  const size_t block = 40 + 4 * size_t{NumOfPalletColors(&info->bmiHeader)};
  const BYTE* got = reinterpret_cast<const BYTE*>(info);
  for (size_t i = 0; i < block; ++i)
    if (got[i] != (14 + i < size ? data[14 + i] : 0)) abort();
  free(info);
  return 0;
}
