// CD audio on the MCI cdaudio device. Between calls the device stays in the
// TMSF time format (track in the lowest byte, then minutes, seconds, frames);
// only the length and position queries switch to MSF and back.
#include "media/cd_audio.h"

#include <stdint.h>

#include "qx_utility.h"

namespace {

// Zero at program start: no device open and time format 0.
qx::CdAudioState cd;
// An alias into cd, so code that reaches the state through CdAudio() sees the same device record.
qx::MciDevice& dev = cd.device;

// Sets the time format unless the device is in it already; false when no
// device is open or MCI refused.
bool SetTimeFormat(DWORD format) {
  // Trusts the remembered format and sends nothing on a match. That holds only while timeFormat is
  // changed together with the device, hence the update after success below and the reset in
  // cd_CloseDevice.
  if (format == cd.timeFormat) return true;
  if (!dev.open) return false;
  MCI_SET_PARMS set = {};
  set.dwTimeFormat = format;
  if (qx::MciSend(dev, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &set) != 0) return false;
  cd.timeFormat = format;
  return true;
}

}  // namespace

namespace qx {

CdAudioState& CdAudio() { return cd; }

}  // namespace qx

extern "C" int QX_API cd_OpenDevice(int letter) {
  if (dev.open) cd_CloseDevice();
  // Only the low byte of letter counts: 'D' gives "D:". A zero byte leaves the element out, and
  // MCI picks the default CD drive.
  char drive[3] = {static_cast<char>(letter & 0xFF), ':', '\0'};
  MCI_OPEN_PARMSA open = {};
  // With MCI_OPEN_TYPE_ID this field carries the numeric device type in place of a string pointer.
  open.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(MCI_DEVTYPE_CD_AUDIO));
  DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_WAIT;
  if (drive[0] != '\0') {
    open.lpstrElementName = drive;
    flags |= MCI_OPEN_ELEMENT;
  }
  qx::MciDevice opener = {};  // MCI_OPEN goes to device 0
  if (qx::MciSend(opener, MCI_OPEN, flags, &open) != 0) return 0;
  // The record must be filled in before SetTimeFormat, which refuses while open is 0 and sends to
  // dev.id.
  dev.open = 1;
  dev.id = open.wDeviceID;
  // The other calls rely on TMSF, so a device that refuses it is closed again and the open fails
  // as a whole.
  if (!SetTimeFormat(MCI_FORMAT_TMSF)) {
    qx::MciSendPlain(dev, MCI_CLOSE, MCI_WAIT);
    dev.id = 0;
    dev.open = 0;
    return 0;
  }
  return 1;
}

extern "C" DWORD QX_API cd_CloseDevice(void) {
  if (!dev.open) return 0;
  // Without this reset the next open would find TMSF remembered, skip the MCI_SET and leave the
  // new device in its default format.
  cd.timeFormat = 0;
  return qx::MciClose(dev);
}

extern "C" int QX_API cd_GetDiscID(char* buffer, DWORD size) {
  if (!dev.open) return 0;
  // A null buffer only asks whether a device is open.
  if (buffer == nullptr) return 1;
  MCI_INFO_PARMSA info = {};
  info.lpstrReturn = buffer;
  info.dwRetSize = size;
  return qx::MciSend(dev, MCI_INFO, MCI_INFO_MEDIA_IDENTITY | MCI_WAIT, &info) == 0 ? 1 : 0;
}

extern "C" int QX_API cd_Play(HWND window, int track, int minutes, int seconds) {
  if (!dev.open) return 0;
  // Packs a TMSF position with frame 0: track 3, minute 2, second 5 gives 0x050203. Without MCI_TO
  // the play runs to the end of the disc, and a dwTo left by cd_PlayEx is ignored.
  dev.play.dwFrom = static_cast<DWORD>(track & 0xFF) | static_cast<DWORD>(minutes & 0xFF) << 8 |
                    static_cast<DWORD>(seconds & 0xFF) << 16;
  return qx::MciPlay(dev, window, MCI_FROM);
}

extern "C" int QX_API cd_PlayEx(HWND window, DWORD from, DWORD to) {
  if (!dev.open) return 0;
  dev.play.dwFrom = from;
  dev.play.dwTo = to;
  return qx::MciPlay(dev, window, MCI_FROM | MCI_TO);
}

// Repeats the last request with its range, flags and notify window, as kept in dev by cd_Play or
// cd_PlayEx.
extern "C" int QX_API cd_RePlay(void) { return dev.open ? qx::MciPlayKept(dev) : 0; }

extern "C" DWORD QX_API cd_Stop(void) { return dev.open ? qx::MciStop(dev) : 0; }

extern "C" int QX_API cd_Pause(void) { return dev.open ? qx::MciPause(dev) : -1; }

extern "C" int QX_API cd_GetNumberOfTracks(void) {
  if (!dev.open) return -1;
  DWORD_PTR tracks = 0;
  return qx::MciStatus(dev, MCI_STATUS_NUMBER_OF_TRACKS, &tracks) == 0 ? static_cast<int>(tracks)
                                                                       : -1;
}

extern "C" int QX_API cd_IsPlaying(int countPaused) {
  return dev.open ? qx::MciIsPlaying(dev, countPaused) : 0;
}

// Asks the driver rather than reading dev.paused, which MciPause flips even when MCI refuses.
extern "C" int QX_API cd_IsPausing(void) {
  if (!dev.open) return -1;
  DWORD_PTR mode = 0;
  if (qx::MciStatus(dev, MCI_STATUS_MODE, &mode) != 0) return -1;
  return mode == MCI_MODE_PAUSE ? 1 : 0;
}

extern "C" int QX_API cd_IsMediaPresent(void) {
  if (!dev.open) return 0;
  DWORD_PTR present = 0;
  if (qx::MciStatus(dev, MCI_STATUS_MEDIA_PRESENT, &present) != 0) return -1;
  return present != 0 ? 1 : 0;
}

extern "C" int QX_API cd_GetLength(int track, BYTE* minutes, BYTE* seconds) {
  if (!dev.open) return 0;
  SetTimeFormat(MCI_FORMAT_MSF);  // on refusal the query runs in the device's format
  DWORD_PTR length = 0;
  // Track 9999 stands for the whole disc: without MCI_TRACK, MCI ignores the track number and
  // reports the total length.
  const DWORD trackFlag = track == 9999 ? 0 : MCI_TRACK;
  const MCIERROR err =
      qx::MciStatus(dev, MCI_STATUS_LENGTH, &length, trackFlag, static_cast<DWORD>(track));
  // Goes back to TMSF before the error check, so a failed query doesn't leave the device in MSF
  // for the next play.
  SetTimeFormat(MCI_FORMAT_TMSF);
  if (err != 0) return -1;
  // MSF keeps minutes in the lowest byte and seconds in the next: 0x1403 is 3 minutes 20 seconds.
  if (minutes != nullptr) *minutes = static_cast<BYTE>(length);
  if (seconds != nullptr) *seconds = static_cast<BYTE>(length >> 8);
  return 1;
}

extern "C" int QX_API cd_GetPosition(BYTE* track, BYTE* minutes, BYTE* seconds) {
  if (!dev.open) return 0;
  // The track pointer selects the meaning of the answer: with it, the time within the current
  // track; without it, the time on the whole disc.
  SetTimeFormat(track != nullptr ? MCI_FORMAT_TMSF : MCI_FORMAT_MSF);
  DWORD_PTR position = 0;
  const MCIERROR err = qx::MciStatus(dev, MCI_STATUS_POSITION, &position);
  SetTimeFormat(MCI_FORMAT_TMSF);
  if (err != 0) return -1;
  // TMSF: track, minutes, seconds within it; MSF: minutes, seconds of the disc.
  const int shift = track != nullptr ? 8 : 0;
  if (track != nullptr) *track = static_cast<BYTE>(position);
  // In TMSF, 0x050203 gives track 3, then 2 minutes from bits 8 to 15 and 5 seconds from bits 16
  // to 23. In MSF both times sit one byte lower.
  if (minutes != nullptr) *minutes = static_cast<BYTE>(position >> shift);
  if (seconds != nullptr) *seconds = static_cast<BYTE>(position >> (shift + 8));
  return 1;
}

extern "C" int QX_API cd_Tray(int open) {
  if (!dev.open) return 1;
  const DWORD door = open ? MCI_SET_DOOR_OPEN : MCI_SET_DOOR_CLOSED;
  // No field is read, but drivers refuse an MCI_SET without a block (after
  // moving the door), which would report a refusal for a door that moved.
  MCI_SET_PARMS set = {};
  return qx::MciSend(dev, MCI_SET, door, &set) == 0 ? 1 : 0;
}

extern "C" UINT QX_API cd_GetDeviceID(void) { return dev.id; }
