// AVI files played through the MCI digital-video device in a child window of
// the host, and the file-less "avivideo" device that keeps the driver loaded.
// Every export is one or a few mciSendCommandA calls.
#include <windows.h>
#include <digitalv.h>
#include <mciavi.h>
#include <mmsystem.h>

#include "media/avi_window.h"
#include "platform/user.h"
#include "qx_utility.h"

namespace {

qx::AviWindowState avi;
qx::MciDevice& driver = avi.driver;
qx::MciDevice& file = avi.file;

// What MCI answers for an ID it does not know: a closed file's ID may belong
// to another device by now, so nothing is sent to it.
constexpr MCIERROR kNotOpen = MCIERR_INVALID_DEVICE_ID;

// MCI is handed the notify window as its low 16 bits.
DWORD_PTR NotifyCallback(HWND window) {
  // A handle of 0x00120345 becomes 0x0345, and a null window becomes 0.
  return static_cast<DWORD_PTR>(static_cast<WORD>(reinterpret_cast<UINT_PTR>(window)));
}

MCIERROR ShowVideo(int showCommand) {
  if (!file.open) return kNotOpen;
  MCI_DGV_WINDOW_PARMSA window = {};
  window.nCmdShow = static_cast<UINT>(showCommand);
  return qx::MciSend(file, MCI_WINDOW, MCI_DGV_WINDOW_STATE | MCI_WAIT, &window);
}

MCIERROR PlayFile(HWND notify, DWORD flags, DWORD from, DWORD to, int fullScreen, int repeat) {
  if (!file.open) return kNotOpen;
  mci_AVIStop();
  MCI_PLAY_PARMS play = {};
  play.dwCallback = NotifyCallback(notify);
  play.dwFrom = from;
  play.dwTo = to;
  flags |= MCI_NOTIFY;
  if (fullScreen != 0) flags |= MCI_MCIAVI_PLAY_FULLSCREEN;
  if (repeat != 0) flags |= MCI_DGV_PLAY_REPEAT;
  const MCIERROR result = qx::MciSend(file, MCI_PLAY, flags, &play);
  avi.playing = 1;
  return result;
}

}  // namespace

namespace qx {

AviWindowState& AviWindow() { return avi; }

}  // namespace qx

extern "C" int QX_API mci_AVIDeviceOpen(void) {
  MCI_OPEN_PARMSA open = {};
  open.lpstrDeviceType = "avivideo";
  const qx::MciDevice opener = {};  // MCI_OPEN goes to device 0
  const MCIERROR result =
      qx::MciSend(opener, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE | MCI_WAIT, &open);
  driver.id = open.wDeviceID;
  driver.open = result == 0 ? 1 : 0;
  return driver.open;
}

extern "C" MCIERROR QX_API mci_AVIDeviceClose(void) {
  if (!driver.open) return 0;
  driver.open = 0;
  return qx::MciSendPlain(driver, MCI_CLOSE, MCI_WAIT);
}

extern "C" MCIERROR QX_API mci_AVIStop(void) {
  if (!file.open || (avi.playing == 0 && file.paused == 0)) return 0;
  const MCIERROR result = qx::MciSendPlain(file, MCI_STOP, MCI_WAIT);
  avi.playing = 0;
  file.paused = 0;
  return result;
}

// The ID is kept for mci_AVIGetID, but nothing is sent to it any more.
extern "C" BOOL QX_API mci_AVICloseFile(HWND parent) {
  if (!file.open) return FALSE;
  mci_AVIStop();
  qx::MciSendPlain(file, MCI_CLOSE, MCI_WAIT);
  file.open = 0;
  qx::user.InvalidateRect(parent, nullptr, TRUE);
  return qx::user.UpdateWindow(parent);
}

extern "C" BOOL QX_API mci_AVIWinPosition(int x, int y) {
  if (!file.open) return FALSE;
  return qx::user.SetWindowPos(avi.videoWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

extern "C" int QX_API mci_AVIOpenFile(HWND parent, const char* name, int x, int y,
                                      DWORD timeFormat) {
  if (file.open) mci_AVICloseFile(parent);
  MCI_DGV_OPEN_PARMSA open = {};
  open.lpstrElementName = const_cast<char*>(name);
  open.dwStyle = WS_CHILD;
  open.hWndParent = parent;
  const qx::MciDevice opener = {};
  if (qx::MciSend(opener, MCI_OPEN,
                  MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT | MCI_WAIT,
                  &open) != 0) {
    file.open = 0;
    return 0;
  }
  file.id = open.wDeviceID;
  file.open = 1;
  ShowVideo(SW_SHOW);
  MCI_STATUS_PARMS status = {};
  status.dwItem = MCI_DGV_STATUS_HWND;
  qx::MciSend(file, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status);
  avi.videoWindow = reinterpret_cast<HWND>(status.dwReturn);
  mci_AVIWinPosition(x, y);
  MCI_SET_PARMS set = {};
  set.dwTimeFormat = timeFormat;
  if (qx::MciSend(file, MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &set) != 0) return 0;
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
  if (!file.open) return 0;
  MCI_STATUS_PARMS status = {};
  status.dwCallback = NotifyCallback(notify);
  status.dwItem = MCI_STATUS_MODE;
  DWORD flags = MCI_STATUS_ITEM | MCI_WAIT;
  if (notify != nullptr) flags |= MCI_NOTIFY;
  if (qx::MciSend(file, MCI_STATUS, flags, &status) != 0) return 0;
  return status.dwReturn == MCI_MODE_PLAY ? 1 : 0;
}

extern "C" int QX_API mci_AVIPause(void) {
  if (!file.open || avi.playing == 0) return -1;
  qx::MciPause(file);  // the answer is not looked at
  return file.paused;
}

extern "C" MCIERROR QX_API mci_AVISeek(DWORD ignored, DWORD flags, DWORD to) {
  if (!file.open) return 0;
  mci_AVIStop();
  MCI_SEEK_PARMS seek = {};
  seek.dwTo = to;
  return qx::MciSend(file, MCI_SEEK, flags, &seek);
}

extern "C" MCIERROR QX_API mci_AVIStep(DWORD ignored, DWORD frames) {
  if (!file.open) return 0;
  MCI_DGV_STEP_PARMS step = {};
  step.dwFrames = frames;
  return qx::MciSend(file, MCI_STEP, MCI_DGV_STEP_FRAMES | MCI_WAIT, &step);
}

extern "C" MCIDEVICEID QX_API mci_AVIGetID(void) { return file.id; }
