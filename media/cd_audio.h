// The CD audio device's library-wide state (one device per process).
#pragma once
#include "media/mci_device.h"

namespace qx {

struct CdAudioState {
  MciDevice device;
  DWORD timeFormat;  // last set on the device; 0 (milliseconds) when none is open
};

CdAudioState& CdAudio();

}  // namespace qx
