/* avi_frames.c - an AVI file played into a window by the library's frame
 * thread. The program watches the window and counts the frames it sees; the
 * files it is meant for show frame n as a light band of 8 columns at x = 8n.
 * Exit code 0 when the window showed the file's last frame (or when a WM_QUIT
 * ends the program early).
 *
 *   i686-w64-mingw32-gcc avi_frames.c $(pkg-config --cflags --libs qx_utility) \
 *       -lgdi32 -luser32 -lvfw32 -o avi_frames.exe
 *   avi_frames.exe film.avi
 */
#include <stdio.h>
#include <windows.h>
#include <vfw.h>

#include "qx_utility.h"

enum { kWidth = 64, kHeight = 48, kBand = 8 };

/* The frames of the file's video stream, 0 when it has none. */
static LONG FrameCount(const char* name) {
  PAVISTREAM stream = NULL;
  LONG frames = 0;
  AVIFileInit();
  if (AVIStreamOpenFromFileA(&stream, name, streamtypeVIDEO, 0, OF_READ, NULL) == 0) {
    frames = AVIStreamLength(stream);
    AVIStreamRelease(stream);
  }
  AVIFileExit();
  return frames;
}

/* The frame the window shows: its one light band, or -1. */
static int ShownFrame(HDC dc) {
  int shown = -1;
  for (int n = 0; n < kWidth / kBand; ++n) {
    const COLORREF c = GetPixel(dc, n * kBand + kBand / 2, kHeight / 2);
    if (GetRValue(c) > 160 && GetGValue(c) > 160) {
      if (shown >= 0) return -1;
      shown = n;
    }
  }
  return shown;
}

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "film.avi";
  const LONG frames = FrameCount(name);
  if (frames <= 0 || frames > kWidth / kBand) {
    fprintf(stderr, "avi_frames: %s has no video stream of 1 to %d frames\n", name, kWidth / kBand);
    return 1;
  }
  WNDCLASSA wc = {0};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  wc.lpszClassName = "qx_avi_frames";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "avi_frames", WS_POPUP | WS_VISIBLE, 800, 400,
                                kWidth, kHeight, NULL, NULL, wc.hInstance, NULL);
  UpdateWindow(window);
  HDC dc = GetDC(window);

  if (!AVIThreadPlayFile(window, name)) {
    fprintf(stderr, "avi_frames: no frame thread\n");
    return 1;
  }
  /* Watch until the last frame is on screen, for at most ten seconds. */
  unsigned seen = 0;
  for (int waited = 0; waited < 10000 && !(seen & (1u << (frames - 1))); waited += 5) {
    PeekWindowMessage(); /* a WM_QUIT ends the program, and the playback */
    const int shown = ShownFrame(dc);
    if (shown >= 0) seen |= 1u << shown;
    Sleep(5);
  }
  AVIThreadStop();

  int count = 0;
  for (int n = 0; n < frames; ++n) count += (seen >> n) & 1;
  const int ok = (seen & (1u << (frames - 1))) != 0;
  printf("%d of %ld frames seen in the window; last frame %s\n", count, (long)frames,
         ok ? "shown" : "never shown");
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return ok ? 0 : 1;
}
