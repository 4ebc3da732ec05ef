// The AVI window playback's library-wide state (one file and one file-less
// driver device per process).
#pragma once
#include "media/mci_device.h"

namespace qx {

struct AviWindowState {
  MciDevice driver;  // the file-less "avivideo" device
  MciDevice file;    // the file's device; its ID outlives the close (mci_AVIGetID)
  HWND videoWindow;  // the playback window MCI made for the file
  int playing;       // set by every play request to an open file, cleared by a stop
};

AviWindowState& AviWindow();

}  // namespace qx
