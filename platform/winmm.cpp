/*
 * Points the shared winmm table at the real MCI and MIDI functions.
 */
#include "platform/winmm.h"

namespace qx {

WinmmApi winmm = {
    .mciSendCommandA = ::mciSendCommandA,
    // media
    .midiOutGetNumDevs = ::midiOutGetNumDevs,
    .midiOutGetDevCapsA = ::midiOutGetDevCapsA,
};

}  // namespace qx
