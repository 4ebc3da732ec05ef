// avifil32 services used by the AVI frame thread, and the C runtime clock that
// paces it (so tests can serve exact times). Library code calls avifile.X(...).
#pragma once
#include <windows.h>
#include <time.h>
#include <vfw.h>

namespace qx {

struct AviFileApi {
  decltype(&::AVIFileInit) AVIFileInit;
  decltype(&::AVIFileExit) AVIFileExit;
  decltype(&::AVIStreamOpenFromFileA) AVIStreamOpenFromFileA;
  decltype(&::AVIStreamInfoA) AVIStreamInfoA;
  decltype(&::AVIStreamGetFrameOpen) AVIStreamGetFrameOpen;
  decltype(&::AVIStreamGetFrame) AVIStreamGetFrame;
  decltype(&::AVIStreamGetFrameClose) AVIStreamGetFrameClose;
  decltype(&::AVIStreamRelease) AVIStreamRelease;
  decltype(&::clock) clock;
};

extern AviFileApi avifile;

}  // namespace qx
