// One MCI device of a media family (the MIDI sequencer, the CD audio device,
// the AVI file and driver devices): the state each keeps once per process and
// the commands they send alike.
#pragma once
#include <windows.h>
#include <mmsystem.h>

namespace qx {

struct MciDevice {
  int open;             // a device was opened and not closed since
  MCIDEVICEID id;       // the open device, 0 when none
  int paused;           // 1 after a pause was sent, 0 after a resume, a stop or a play
  MCI_PLAY_PARMS play;  // the last play request, kept for the replay
  DWORD playFlags;      // its flags
};

// Sends one command to the device's ID.
MCIERROR MciSend(const MciDevice& d, UINT command, DWORD flags, void* params);
// Sends a command that carries no fields (no notify window either) without a
// parameter block.
MCIERROR MciSendPlain(const MciDevice& d, UINT command, DWORD flags);
// MCI_STOP with MCI_WAIT; a stopped device is no longer paused.
MCIERROR MciStop(MciDevice& d);
// Stop, then MCI_CLOSE with MCI_WAIT; the device is forgotten and the family
// answers as not open. Returns the close's code.
MCIERROR MciClose(MciDevice& d);
// Flips the pause state and sends MCI_PAUSE (now 1) or MCI_RESUME (now 0).
// Returns the new state, or -1 when MCI refused (the state stays flipped).
int MciPause(MciDevice& d);
// MCI_STATUS with MCI_STATUS_ITEM | MCI_WAIT (plus extraFlags) for one item;
// the answer goes to *value on success.
MCIERROR MciStatus(const MciDevice& d, DWORD item, DWORD_PTR* value, DWORD extraFlags = 0,
                   DWORD track = 0);
// 1 playing (or paused when countPaused is exactly 1), 0 otherwise, -1 refused.
int MciIsPlaying(const MciDevice& d, int countPaused);
// Stop, then MCI_PLAY with the kept flags and parameters. Returns 1 when MCI
// accepted the play (a new play starts unpaused), else 0.
int MciPlayKept(MciDevice& d);
// Keeps the notify window (MCI_NOTIFY added when there is one) and the flags,
// then plays as MciPlayKept.
int MciPlay(MciDevice& d, HWND window, DWORD flags);

}  // namespace qx
