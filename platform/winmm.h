// winmm services used by the library: the MCI command interface (and, as the
// audio and media families grow, the mixer, MIDI and timer entries).
#pragma once
#include <windows.h>
#include <mmsystem.h>

namespace qx {

struct WinmmApi {
  decltype(&::mciSendCommandA) mciSendCommandA;
  // media: MIDI output devices for the port menu
  decltype(&::midiOutGetNumDevs) midiOutGetNumDevs;
  decltype(&::midiOutGetDevCapsA) midiOutGetDevCapsA;
};

extern WinmmApi winmm;

}  // namespace qx
