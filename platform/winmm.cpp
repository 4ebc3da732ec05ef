#include "platform/winmm.h"

namespace qx {

WinmmApi winmm = {
    .mciSendCommandA = ::mciSendCommandA,
    // media
    .midiOutGetNumDevs = ::midiOutGetNumDevs,
    .midiOutGetDevCapsA = ::midiOutGetDevCapsA,
    // audio: the mixer and the fade clock
    .mixerGetDevCapsA = ::mixerGetDevCapsA,
    .mixerOpen = ::mixerOpen,
    .mixerClose = ::mixerClose,
    .mixerGetLineInfoA = ::mixerGetLineInfoA,
    .mixerGetLineControlsA = ::mixerGetLineControlsA,
    .mixerGetControlDetailsA = ::mixerGetControlDetailsA,
    .mixerSetControlDetails = ::mixerSetControlDetails,
    .timeGetTime = ::timeGetTime,
};

}  // namespace qx
