// Any bytes as a BMP file: LoadBitmapData either refuses with an all-zero
// record or loads a record whose rows fit what it allocated, and the record
// saves and releases cleanly.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "qx_utility.h"

static std::string ScratchPath(const char* what) {
  return "/tmp/qx_fuzz_" + std::to_string(getpid()) + "_" + what;
}

static const std::string in = ScratchPath("in.bmp"), out = ScratchPath("out.bmp");
static void RemoveScratch() {
  unlink(in.c_str());
  unlink(out.c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int registered = atexit(RemoveScratch);
  (void)registered;
  FILE* f = fopen(in.c_str(), "wb");
  if (f == nullptr) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  DibSurface s;
  memset(&s, 0x77, sizeof s);
  if (LoadBitmapData(in.c_str(), &s) == 1) {
    const BITMAPINFOHEADER& h = s.info->bmiHeader;
    const size_t bytes = static_cast<size_t>(BytesPerLine(&h)) * static_cast<size_t>(h.biHeight);
    volatile BYTE sum = 0;
    for (size_t i = 0; i < bytes; ++i)
      sum = static_cast<BYTE>(sum + s.pixels[i]);  // ASan checks the reach
    SaveBitmapData(out.c_str(), &s);
  } else {
    for (size_t i = 0; i < sizeof s; ++i)
      if (reinterpret_cast<const BYTE*>(&s)[i] != 0) abort();
  }
  DeleteBitmapData(&s);
  return 0;
}
