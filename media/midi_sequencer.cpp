// The MIDI sequencer: a standard MIDI file on the MCI sequencer device, with
// play, replay, pause, stop, a mode query and the output port.
#include "media/midi_sequencer.h"

#include <stdint.h>

#include "qx_utility.h"

namespace {

qx::MciDevice midi;

}  // namespace

namespace qx {

MciDevice& MidiSequencer() { return midi; }

}  // namespace qx

// Returns 1 when the file was opened and 0 when it was not. A device that is still open is closed
// first, because there is one shared state and the alias "midi" can name one open device at a
// time.
extern "C" int QX_API mid_OpenDevice(const char* name) {
  if (midi.open) mid_CloseDevice();
  MCI_OPEN_PARMSA open = {};
  // With MCI_OPEN_TYPE_ID this field holds the numeric device type in place of a string pointer,
  // hence the cast.
  open.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(MCI_DEVTYPE_SEQUENCER));
  open.lpstrElementName = name;
  open.lpstrAlias = "midi";
  qx::MciDevice opener = {};  // MCI_OPEN goes to device 0
  if (qx::MciSend(opener, MCI_OPEN,
                  MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_WAIT,
                  &open) != 0)
    return 0;
  midi.open = 1;
  midi.id = open.wDeviceID;
  return 1;
}

extern "C" DWORD QX_API mid_CloseDevice(void) { return midi.open ? qx::MciClose(midi) : 0; }

extern "C" DWORD QX_API mid_Stop(void) { return midi.open ? qx::MciStop(midi) : 0; }

// Gives -1 when nothing is open, where the other calls give 0.
extern "C" int QX_API mid_Pause(void) { return midi.open ? qx::MciPause(midi) : -1; }

extern "C" int QX_API mid_IsPlaying(int countPaused) {
  return midi.open ? qx::MciIsPlaying(midi, countPaused) : 0;
}

extern "C" int QX_API mid_SetPort(DWORD port) {
  if (!midi.open) return 0;
  MCI_SEQ_SET_PARMS set = {};
  set.dwPort = port;
  // A playing sequence gets its new port between two mid_Pause calls, and the result is then that
  // of the second one, not of MCI_SET.
  if (mid_IsPlaying(0) != 0) {
    mid_Pause();
    qx::MciSend(midi, MCI_SET, MCI_SEQ_SET_PORT | MCI_WAIT, &set);
    return mid_Pause();
  }
  return static_cast<int>(qx::MciSend(midi, MCI_SET, MCI_SEQ_SET_PORT | MCI_WAIT, &set));
}

extern "C" DWORD QX_API mid_GetPort(void) {
  if (!midi.open) return 0;
  // MCI hands status values back at pointer width, so the port is narrowed afterwards.
  DWORD_PTR port = 0;
  return qx::MciStatus(midi, MCI_SEQ_STATUS_PORT, &port) == 0 ? static_cast<DWORD>(port) : 0;
}

extern "C" int QX_API mid_Play(HWND window) {
  if (!midi.open) return 0;
  return qx::MciPlay(midi, window, 0);
}

extern "C" int QX_API mid_RePlay(void) { return midi.open ? qx::MciPlayKept(midi) : 0; }

extern "C" UINT QX_API mid_GetDeviceID(void) { return midi.id; }
