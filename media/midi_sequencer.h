// The MIDI sequencer's library-wide state (one device per process).
#pragma once
#include "media/mci_device.h"

namespace qx {

MciDevice& MidiSequencer();

}  // namespace qx
