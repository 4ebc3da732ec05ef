// AVI files played through the MCI digital-video device in a child window of
// the host, and the file-less "avivideo" device that keeps the driver loaded.
// Every export is one or a few mciSendCommandA calls.
#include <windows.h>
#include <digitalv.h>
#include <mciavi.h>
#include <mmsystem.h>

#include "platform/user.h"
#include "platform/winmm.h"
#include "qx_utility.h"

namespace {

// Set only when MCI accepted the open in mci_AVIDeviceOpen; while it is 0, mci_AVIDeviceClose
// sends nothing.
int driverOpen = 0;
MCIDEVICEID driverDevice = 0;
// Tells whether a file is open. fileDevice can't serve for that, because it keeps its last value
// after a close.
int fileOpen = 0;
MCIDEVICEID fileDevice = 0;
HWND videoWindow = nullptr;
// Raised by PlayFile and cleared by mci_AVIStop alone, so it stays 1 through a pause and after a
// clip has run out. mci_AVIsPlay asks the device instead.
int playing = 0;
int paused = 0;

// Result 0 means success. Opens pass device 0, since MCI hands out the ID only in the answer.
MCIERROR Send(MCIDEVICEID device, UINT command, DWORD flags, void* parameters) {
  return qx::winmm.mciSendCommandA(device, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
}

// MCI is handed the notify window as its low 16 bits.
DWORD_PTR NotifyCallback(HWND window) {
  // A handle of 0x00120345 becomes 0x0345, and a null window becomes 0.
  return static_cast<DWORD_PTR>(static_cast<WORD>(reinterpret_cast<UINT_PTR>(window)));
}

MCIERROR ShowVideo(int showCommand) {
  MCI_DGV_WINDOW_PARMSA window = {};
  window.nCmdShow = static_cast<UINT>(showCommand);
  // MCI_DGV_WINDOW_STATE marks nCmdShow as the field to use, so the zeroed rest of the block is
  // not applied.
  return Send(fileDevice, MCI_WINDOW, MCI_DGV_WINDOW_STATE | MCI_WAIT, &window);
}

// Stops a running or paused clip first, then sends the play without MCI_WAIT, so the call returns
// while the clip runs. The range counts only when flags holds MCI_FROM or MCI_TO; the zeros from
// mci_AVIPlay therefore don't mean "from frame 0", and play begins at the current position.
MCIERROR PlayFile(HWND notify, DWORD flags, DWORD from, DWORD to, int fullScreen, int repeat) {
  mci_AVIStop();
  MCI_PLAY_PARMS play = {};
  play.dwCallback = NotifyCallback(notify);
  play.dwFrom = from;
  play.dwTo = to;
  flags |= MCI_NOTIFY;
  if (fullScreen != 0) flags |= MCI_MCIAVI_PLAY_FULLSCREEN;
  if (repeat != 0) flags |= MCI_DGV_PLAY_REPEAT;
  const MCIERROR result = Send(fileDevice, MCI_PLAY, flags, &play);
  playing = 1;
  return result;
}

}  // namespace

extern "C" int QX_API mci_AVIDeviceOpen(void) {
  MCI_OPEN_PARMSA open = {};
  open.lpstrDeviceType = "avivideo";
  // MCI_OPEN_TYPE selects the driver by the name in lpstrDeviceType; as no element is given, no
  // file is opened.
  const MCIERROR result = Send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE | MCI_WAIT, &open);
  driverDevice = open.wDeviceID;
  driverOpen = result == 0 ? 1 : 0;
  return driverOpen;
}

extern "C" MCIERROR QX_API mci_AVIDeviceClose(void) {
  if (driverOpen == 0) return 0;
  driverOpen = 0;
  return Send(driverDevice, MCI_CLOSE, MCI_WAIT, nullptr);
}

extern "C" MCIERROR QX_API mci_AVIStop(void) {
  // With nothing to stop the answer is 0, the same as a successful stop.
  if (fileOpen == 0 || (playing == 0 && paused == 0)) return 0;
  const MCIERROR result = Send(fileDevice, MCI_STOP, MCI_WAIT, nullptr);
  playing = 0;
  paused = 0;
  return result;
}

extern "C" BOOL QX_API mci_AVICloseFile(HWND parent) {
  if (fileOpen == 0) return FALSE;
  // The stop has to come before fileOpen is cleared, because mci_AVIStop does nothing without an
  // open file.
  mci_AVIStop();
  Send(fileDevice, MCI_CLOSE, MCI_WAIT, nullptr);
  fileOpen = 0;
  // Erases and repaints the parent at once, so that no remains of the picture stay behind. The
  // result returned is that of this repaint, not of the MCI close.
  qx::user.InvalidateRect(parent, nullptr, TRUE);
  return qx::user.UpdateWindow(parent);
}

extern "C" BOOL QX_API mci_AVIWinPosition(int x, int y) {
  if (fileOpen == 0) return FALSE;
  // The two flags make MCI's window keep its size and stacking order, so the null and the zeros
  // are ignored. Being a child window, it is placed relative to the parent's client area.
  return qx::user.SetWindowPos(videoWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

extern "C" int QX_API mci_AVIOpenFile(HWND parent, const char* name, int x, int y,
                                      DWORD timeFormat) {
  if (fileOpen != 0) mci_AVICloseFile(parent);
  MCI_DGV_OPEN_PARMSA open = {};
  open.lpstrElementName = const_cast<char*>(name);
  open.dwStyle = WS_CHILD;
  open.hWndParent = parent;
  if (Send(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT | MCI_WAIT,
           &open) != 0) {
    fileOpen = 0;
    return 0;
  }
  fileDevice = open.wDeviceID;
  // Must be set before mci_AVIWinPosition below, which refuses to move anything while it is 0.
  fileOpen = 1;
  ShowVideo(SW_SHOW);
  MCI_STATUS_PARMS status = {};
  status.dwItem = MCI_DGV_STATUS_HWND;
  // Asks for the window the driver plays in; the move that follows needs its handle.
  Send(fileDevice, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status);
  videoWindow = reinterpret_cast<HWND>(status.dwReturn);
  mci_AVIWinPosition(x, y);
  MCI_SET_PARMS set = {};
  // Sets the unit for later positions: the range of mci_AVIPlayArea and the target of mci_AVISeek
  // are read in this format.
  set.dwTimeFormat = timeFormat;
  if (Send(fileDevice, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &set) != 0) return 0;
  qx::user.InvalidateRect(parent, nullptr, FALSE);
  qx::user.UpdateWindow(parent);
  return 1;
}

extern "C" MCIERROR QX_API mci_AVIWinShow(int showCommand) { return ShowVideo(showCommand); }

extern "C" MCIERROR QX_API mci_AVIPlay(HWND notify, int fullScreen, int repeat) {
  return PlayFile(notify, 0, 0, 0, fullScreen, repeat);
}

extern "C" MCIERROR QX_API mci_AVIPlayArea(HWND notify, DWORD from, DWORD to, int fullScreen,
                                           int repeat) {
  return PlayFile(notify, MCI_FROM | MCI_TO, from, to, fullScreen, repeat);
}

extern "C" int QX_API mci_AVIsPlay(HWND notify) {
  MCI_STATUS_PARMS status = {};
  status.dwCallback = NotifyCallback(notify);
  status.dwItem = MCI_STATUS_MODE;
  DWORD flags = MCI_STATUS_ITEM | MCI_WAIT;
  if (notify != nullptr) flags |= MCI_NOTIFY;
  // A refused query counts as not playing.
  if (Send(fileDevice, MCI_STATUS, flags, &status) != 0) return 0;
  return status.dwReturn == MCI_MODE_PLAY ? 1 : 0;
}

extern "C" int QX_API mci_AVIPause(void) {
  if (fileOpen == 0 || playing == 0) return -1;
  // The first call during a play gives 1 and pauses, the next gives 0 and resumes. The -1 above is
  // kept for "no file or no play".
  paused = paused != 0 ? 0 : 1;
  if (paused != 0)
    Send(fileDevice, MCI_PAUSE, MCI_WAIT, nullptr);
  else
    Send(fileDevice, MCI_RESUME, 0, nullptr);
  return paused;
}

// The caller's flags choose the target: dwTo is used with MCI_TO, but not with MCI_SEEK_TO_START
// or MCI_SEEK_TO_END.
extern "C" MCIERROR QX_API mci_AVISeek(DWORD ignored, DWORD flags, DWORD to) {
  if (fileOpen == 0) return 0;
  mci_AVIStop();
  MCI_SEEK_PARMS seek = {};
  seek.dwTo = to;
  return Send(fileDevice, MCI_SEEK, flags, &seek);
}

extern "C" MCIERROR QX_API mci_AVIStep(DWORD ignored, DWORD frames) {
  if (fileOpen == 0) return 0;
  MCI_DGV_STEP_PARMS step = {};
  step.dwFrames = frames;
  // No reverse flag is sent, so the step goes forward.
  return Send(fileDevice, MCI_STEP, MCI_DGV_STEP_FRAMES | MCI_WAIT, &step);
}

extern "C" MCIDEVICEID QX_API mci_AVIGetID(void) { return fileDevice; }
