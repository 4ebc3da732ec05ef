// Video: the host writes a short AVI of its own with AVIFile, plays it with
// the DLL's frame thread into a window, and opens it through MCI into a child
// window of another, seeking, stepping and playing; frames are grabbed off the
// screen onto a contact sheet with the frame number each one shows.
#include "tools/demo/demo_host.h"

#include <digitalv.h>
#include <stdio.h>
#include <string.h>
#include <vfw.h>

#include <string>
#include <vector>

namespace demo {
namespace {

constexpr int kW = 160, kH = 120, kFrames = 30, kRate = 15;
constexpr int kBits = 5;  // frame number code: 5 squares along the bottom edge
constexpr int kSquare = 8;

// Frame n in 24-bit bottom-up rows: a gradient that shifts with n, a bar that
// moves across, the number in large digits, and the number in binary as
// black/white squares at the bottom (read back from the screen later).
std::vector<BYTE> MakeFrame(HDC screen, int n) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kW;
  bi.bmiHeader.biHeight = kH;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, section);
  const int stride = DemoHost::BytesPerLineOf(bi.bmiHeader);
  for (int y = 0; y < kH; ++y) {
    BYTE* row = static_cast<BYTE*>(bits) + static_cast<size_t>(kH - 1 - y) * stride;
    for (int x = 0; x < kW; ++x) {
      row[3 * x] = static_cast<BYTE>(120 + 100 * y / kH);
      row[3 * x + 1] = static_cast<BYTE>((x + n * 8) % 160);
      row[3 * x + 2] = static_cast<BYTE>(40 + 6 * n);
    }
  }
  RECT bar = {n * (kW - 12) / (kFrames - 1), 0, n * (kW - 12) / (kFrames - 1) + 12, kH - 20};
  HBRUSH yellow = CreateSolidBrush(RGB(250, 220, 40));
  FillRect(dc, &bar, yellow);
  DeleteObject(yellow);
  HFONT font =
      CreateFontA(-44, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  char digits[8];
  snprintf(digits, sizeof digits, "%d", n);
  TextOutA(dc, 50, 30, digits, static_cast<int>(strlen(digits)));
  SelectObject(dc, oldFont);
  DeleteObject(font);
  for (int b = 0; b < kBits; ++b) {
    RECT square = {4 + b * (kSquare + 4), kH - kSquare - 4, 4 + b * (kSquare + 4) + kSquare,
                   kH - 4};
    FillRect(dc, &square,
             static_cast<HBRUSH>(GetStockObject((n >> b) & 1 ? WHITE_BRUSH : BLACK_BRUSH)));
  }
  GdiFlush();
  std::vector<BYTE> out(static_cast<BYTE*>(bits), static_cast<BYTE*>(bits) + stride * kH);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(section);
  return out;
}

// The 8-bit form for MCI (its uncompressed 24-bit drawing is not reliable on
// every system): 3-3-2 bits of red, green and blue.
std::vector<BYTE> To332(const std::vector<BYTE>& bgr, int* stride8) {
  *stride8 = (kW + 3) & ~3;
  const int stride24 = (kW * 3 + 3) & ~3;
  std::vector<BYTE> out(static_cast<size_t>(*stride8) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const BYTE* p = &bgr[static_cast<size_t>(y) * stride24 + 3 * x];
      out[static_cast<size_t>(y) * *stride8 + x] =
          static_cast<BYTE>((p[2] & 0xE0) | ((p[1] >> 3) & 0x1C) | (p[0] >> 6));
    }
  return out;
}

void WriteAvi(HDC screen, const char* path, int bitCount) {
  DeleteFileA(path);
  AVIFileInit();
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  if (AVIFileOpenA(&file, path, OF_CREATE | OF_WRITE, nullptr) != 0) DemoHost::Fail("AVIFileOpen");
  AVISTREAMINFOA info = {};
  info.fccType = streamtypeVIDEO;
  info.dwScale = 1;
  info.dwRate = kRate;
  SetRect(&info.rcFrame, 0, 0, kW, kH);
  if (AVIFileCreateStreamA(file, &stream, &info) != 0) DemoHost::Fail("AVIFileCreateStream");
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
  } format = {};
  format.h.biSize = sizeof format.h;
  format.h.biWidth = kW;
  format.h.biHeight = kH;
  format.h.biPlanes = 1;
  format.h.biBitCount = static_cast<WORD>(bitCount);
  LONG formatSize = sizeof format.h;
  if (bitCount == 8) {
    format.h.biClrUsed = 256;
    for (int i = 0; i < 256; ++i)
      format.colors[i] = {static_cast<BYTE>((i & 3) * 255 / 3),
                          static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
                          static_cast<BYTE>((i >> 5) * 255 / 7), 0};
    formatSize = sizeof format;
  }
  format.h.biSizeImage = DemoHost::BytesPerLineOf(format.h) * kH;
  if (AVIStreamSetFormat(stream, 0, &format, formatSize) != 0) DemoHost::Fail("AVIStreamSetFormat");
  for (int n = 0; n < kFrames; ++n) {
    std::vector<BYTE> pixels = MakeFrame(screen, n);
    int stride8;
    if (bitCount == 8) pixels = To332(pixels, &stride8);
    if (AVIStreamWrite(stream, n, 1, pixels.data(), static_cast<LONG>(pixels.size()),
                       AVIIF_KEYFRAME, nullptr, nullptr) != 0)
      DemoHost::Fail("AVIStreamWrite");
  }
  AVIStreamRelease(stream);
  AVIFileRelease(file);
  AVIFileExit();
  printf("wrote %s\n", path);
}

void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

bool playEnded = false;
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == MM_MCINOTIFY) {
    playEnded = true;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND MakeWindow(const char* className, int x, int y, int w, int h, HBRUSH background) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ParentProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = background;
  wc.lpszClassName = className;
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, className, "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  if (hwnd == nullptr) DemoHost::Fail("CreateWindowEx failed");
  Pump(20);
  return hwnd;
}

// Copies kW x kH of a window's client area onto the sheet with the frame
// number its code squares show.
void Grab(DemoHost& host, HWND window, const std::string& how) {
  DibSurface shot;
  host.NewSurface(&shot, kW, kH);
  HDC dc = GetDC(window);
  BitBlt(shot.dc, 0, 0, kW, kH, dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
  GdiFlush();
  const int stride = DemoHost::BytesPerLineOf(shot.info->bmiHeader);
  int n = 0;
  for (int b = 0; b < kBits; ++b) {
    const int x = 4 + b * (kSquare + 4) + kSquare / 2, y = kH - 4 - kSquare / 2;
    const BYTE* p = shot.pixels + static_cast<size_t>(kH - 1 - y) * stride + 3 * x;
    if (p[0] + p[1] + p[2] > 3 * 128) n |= 1 << b;
  }
  host.AddFrame(shot, how + " #" + std::to_string(n));
  host.Free(&shot);
}

}  // namespace

void SceneVideo(DemoHost& host) {
  auto threadPlay = host.Proc<decltype(&AVIThreadPlayFile)>("AVIThreadPlayFile");
  auto threadIsPlay = host.Proc<decltype(&AVIThreadIsPlay)>("AVIThreadIsPlay");
  auto threadStop = host.Proc<decltype(&AVIThreadStop)>("AVIThreadStop");
  auto open = host.Proc<decltype(&mci_AVIOpenFile)>("mci_AVIOpenFile");
  auto seek = host.Proc<decltype(&mci_AVISeek)>("mci_AVISeek");
  auto step = host.Proc<decltype(&mci_AVIStep)>("mci_AVIStep");
  auto play = host.Proc<decltype(&mci_AVIPlay)>("mci_AVIPlay");
  auto close = host.Proc<decltype(&mci_AVICloseFile)>("mci_AVICloseFile");

  WriteAvi(host.ScreenDC(), "video24.avi", 24);
  WriteAvi(host.ScreenDC(), "video8.avi", 8);
  host.BeginSheet(
      "video.png",
      "AVI: the frame thread on the clock, then MCI in a child window (#: frame shown)");

  // The frame thread, on the wall clock: a grab every 0.4 s while it plays.
  HWND target = MakeWindow("qx_demo_video", 40, 40, kW, kH, nullptr);
  if (!threadPlay(target, "video24.avi")) DemoHost::Fail("AVIThreadPlayFile failed");
  const DWORD start = GetTickCount();
  for (int i = 0; i < 4; ++i) {
    while (GetTickCount() - start < 200u + 400u * i) Pump(5);
    char when[32];
    snprintf(when, sizeof when, "thread %.1f s", (GetTickCount() - start) / 1000.0);
    Grab(host, target, when);
  }
  Pump(2200 - (GetTickCount() - start));
  Grab(host, target, std::string("ended") + (threadIsPlay() ? " (on)" : ""));
  threadStop();
  DestroyWindow(target);

  // MCI: the file opened at (20, 20) of a parent; seek, step, play to the end.
  HWND parent = MakeWindow("qx_demo_video_parent", 240, 40, kW + 40, kH + 40,
                           static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
  if (!open(parent, "video8.avi", 20, 20, MCI_FORMAT_FRAMES))
    DemoHost::Fail("mci_AVIOpenFile failed");
  POINT inside = {30, 30};
  HWND video = ChildWindowFromPointEx(parent, inside, CWP_SKIPINVISIBLE);
  auto grabVideo = [&](const std::string& how) {
    InvalidateRect(video, nullptr, FALSE);
    Pump(60);
    Grab(host, video, how);
  };
  for (DWORD frame : {7u, 22u}) {
    seek(0, MCI_TO | MCI_WAIT, frame);
    grabVideo("MCI seek " + std::to_string(frame));
  }
  step(0, 1);
  grabVideo("MCI step 1");
  seek(0, MCI_TO | MCI_WAIT, 20);
  playEnded = false;
  play(parent, 0, 0);
  for (int i = 0; i < 400 && !playEnded; ++i) Pump(10);
  grabVideo(playEnded ? "MCI play end" : "MCI no notice");
  close(parent);
  DestroyWindow(parent);
  Pump(10);
}

}  // namespace demo
