// The AVI frame thread: the video stream of a file decoded through AVIFile and
// painted frame by frame into the top-left corner of a window, paced by the C
// runtime clock. One playback per process.
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "frame/fpu_scope.h"
#include "frame/module_hold.h"
#include "platform/avifile.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "qx_utility.h"

namespace {

// Written by the host thread (1 at start, 0 at stop), read fresh by the frame
// thread before every frame.
std::atomic<LONG> runFlag{0};
HWND targetWindow = nullptr;
HANDLE frameThread = nullptr;
char* nameCopy = nullptr;
// The frame thread's start record; the thread holds the library's module, so
// a host's FreeLibrary while it plays leaves its code in place.
qx::HeldThread frameStart;

// The single-precision value nearest to 0.001: clock ticks are milliseconds.
constexpr float kSecondsPerTick = 0.001f;

double ClockSeconds() { return static_cast<double>(qx::avifile.clock()) * kSecondsPerTick; }

// Paints one decoded packed DIB at the window's top-left corner at its own size.
void PaintFrame(const BITMAPINFOHEADER* header) {
  DWORD tableBytes = DWORD{NumOfPalletColors(header)} * 4;
  // A 40-byte header with BI_BITFIELDS is followed by its three colour masks
  // before the pixels.
  if (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER))
    tableBytes += 3 * sizeof(DWORD);
  const BYTE* pixels = reinterpret_cast<const BYTE*>(header) + header->biSize + tableBytes;
  // A top-down frame (negative height) is painted upright at its own height.
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  HDC dc = qx::user.GetDC(targetWindow);
  // The decoder's colour table holds RGB entries at every depth.
  qx::gdi.SetDIBitsToDevice(dc, 0, 0, header->biWidth, height, 0, 0, 0, height, pixels,
                            reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
  qx::user.ReleaseDC(targetWindow, dc);
}

// Shows, at every moment, the frame that belongs to the time elapsed since the
// start; frames it is too late for are never decoded.
void PlayStream(PAVISTREAM stream) {
  AVISTREAMINFOA info;
  memset(&info, 0, sizeof info);
  if (qx::avifile.AVIStreamInfoA(stream, &info, sizeof info) != 0) return;
  PGETFRAME decoder = qx::avifile.AVIStreamGetFrameOpen(
      stream, reinterpret_cast<BITMAPINFOHEADER*>(AVIGETFRAMEF_BESTDISPLAYFMT));
  if (decoder == nullptr) return;
  // Start time and rate are single-precision values; the stores round them
  // even where the FPU computes wider.
  volatile float start = static_cast<float>(ClockSeconds());
  // A stream without a time base (scale 0) has no frame times: nothing to show.
  if (info.dwLength != 0 && info.dwScale != 0) {
    volatile float rate = static_cast<float>(info.dwRate) / static_cast<float>(info.dwScale);
    bool drawn = false;
    LONG lastDrawn = 0;
    while (runFlag.load() != 0) {
      const double position = (ClockSeconds() - start) * rate;
      // Truncated toward zero; a position past the stream (however far) is its end.
      const LONG index = position >= static_cast<double>(info.dwLength)
                             ? static_cast<LONG>(info.dwLength)
                             : static_cast<LONG>(position);
      if (drawn && index == lastDrawn) continue;
      if (static_cast<DWORD>(index) >= info.dwLength) break;
      const auto* frame =
          static_cast<const BITMAPINFOHEADER*>(qx::avifile.AVIStreamGetFrame(decoder, index));
      if (frame != nullptr) PaintFrame(frame);
      drawn = true;
      lastDrawn = index;
    }
  }
  qx::avifile.AVIStreamGetFrameClose(decoder);
}

void PlayFile(const char* name) {
  const qx::FpuScope fpu;
  qx::avifile.AVIFileInit();
  PAVISTREAM stream = nullptr;
  if (qx::avifile.AVIStreamOpenFromFileA(&stream, name, streamtypeVIDEO, 0, OF_SHARE_DENY_NONE,
                                         nullptr) == 0 &&
      stream != nullptr) {
    PlayStream(stream);
    qx::avifile.AVIStreamRelease(stream);
  }
  qx::avifile.AVIFileExit();
}

DWORD FrameThread(void* parameter) {
  PlayFile(static_cast<const char*>(parameter));
  return 0;
}

// Drops what a playback kept once its thread is gone or never started.
void ForgetPlayback() {
  frameThread = nullptr;
  targetWindow = nullptr;
  free(nameCopy);
  nameCopy = nullptr;
}

}  // namespace

extern "C" void QX_API AVIThreadStop(void) {
  if (runFlag.load() == 0) return;
  runFlag.store(0);
  qx::kernel.WaitForSingleObject(frameThread, INFINITE);
  qx::kernel.Sleep(50);
  qx::kernel.CloseHandle(frameThread);
  ForgetPlayback();
}

extern "C" int QX_API AVIThreadPlayFile(HWND window, const char* name) {
  // One playback at a time: a playback still on is stopped first.
  AVIThreadStop();
  if (name == nullptr) name = "";
  const size_t size = strlen(name) + 1;
  char* copy = static_cast<char*>(malloc(size));
  if (copy == nullptr) return 0;
  memcpy(copy, name, size);
  targetWindow = window;
  nameCopy = copy;
  runFlag.store(1);
  // The thread id is asked for: the 95 family refuses a thread without one.
  DWORD threadId = 0;
  frameThread = qx::StartHeldThread(frameStart, FrameThread, copy, &threadId);
  if (frameThread == nullptr) {
    runFlag.store(0);
    ForgetPlayback();
    return 0;
  }
  return 1;
}

extern "C" int QX_API AVIThreadIsPlay(void) { return static_cast<int>(runFlag.load()); }
