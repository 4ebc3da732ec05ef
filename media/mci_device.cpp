/*
 * Sends MCI commands for a device record owned by the caller and keeps its pause state, ID and
 * last play request up to date. MciSend is the one path to the driver. The open flag is never
 * tested here, so that check is the caller's job.
 */
#include "media/mci_device.h"

#include "platform/winmm.h"

namespace qx {

MCIERROR MciSend(const MciDevice& d, UINT command, DWORD flags, void* params) {
  return winmm.mciSendCommandA(d.id, command, flags, reinterpret_cast<DWORD_PTR>(params));
}

MCIERROR MciSendPlain(const MciDevice& d, UINT command, DWORD flags) {
  return MciSend(d, command, flags, nullptr);
}

MCIERROR MciStop(MciDevice& d) {
  const MCIERROR err = MciSendPlain(d, MCI_STOP, MCI_WAIT);
  if (err == 0) d.paused = 0;
  return err;
}

MCIERROR MciClose(MciDevice& d) {
  MciStop(d);
  const MCIERROR err = MciSendPlain(d, MCI_CLOSE, MCI_WAIT);
  // Cleared only after both commands have used the ID, and even if the close was refused.
  d.id = 0;
  d.open = 0;
  return err;
}

int MciPause(MciDevice& d) {
  // Flipped first, because the new value selects the command to send.
  d.paused = !d.paused;
  const MCIERROR err =
      d.paused ? MciSendPlain(d, MCI_PAUSE, MCI_WAIT) : MciSendPlain(d, MCI_RESUME, 0);
  return err == 0 ? d.paused : -1;
}

MCIERROR MciStatus(const MciDevice& d, DWORD item, DWORD_PTR* value, DWORD extraFlags,
                   DWORD track) {
  MCI_STATUS_PARMS status = {};
  status.dwItem = item;
  status.dwTrack = track;
  const MCIERROR err = MciSend(d, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT | extraFlags, &status);
  // On failure *value keeps what the caller put there.
  if (err == 0) *value = status.dwReturn;
  return err;
}

int MciIsPlaying(const MciDevice& d, int countPaused) {
  DWORD_PTR mode = 0;
  if (MciStatus(d, MCI_STATUS_MODE, &mode) != 0) return -1;
  if (mode == MCI_MODE_PLAY) return 1;
  return mode == MCI_MODE_PAUSE && countPaused == 1 ? 1 : 0;
}

int MciPlayKept(MciDevice& d) {
  MciStop(d);
  if (MciSend(d, MCI_PLAY, d.playFlags, &d.play) != 0) return 0;
  d.paused = 0;
  return 1;
}

// The caller must fill dwFrom and dwTo in d.play beforehand, as far as flags names them.
int MciPlay(MciDevice& d, HWND window, DWORD flags) {
  d.play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
  d.playFlags = flags | (window != nullptr ? MCI_NOTIFY : 0);
  return MciPlayKept(d);
}

}  // namespace qx
