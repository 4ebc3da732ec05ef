// Shared pieces of the AVI tests: the fixture files made at build time, a
// window that keeps whatever is painted into it, pixels read back from the
// screen, and counts of the process's threads, handles and heap blocks.
#pragma once
#include <windows.h>
#include <tlhelp32.h>
#include <vfw.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_folder.h"

namespace qxtest {

// A fixture of tests/media/fixtures.cmake: beside the test program, or under
// tests/ of the build folder for programs that sit at its top.
inline std::string FixturePath(const char* name) {
  const std::string dir = ProgramFolder();
  for (const char* sub : {"media_fixtures\\", "tests\\media_fixtures\\"}) {
    const std::string path = dir + sub + name + ".avi";
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  }
  ADD_FAILURE() << "fixture " << name << " not found beside the program";
  return dir + name + ".avi";
}

// Writes an uncompressed AVI with AVIFile: `frames` frames of width x height
// at `rate` per second, 8 bits (a two-entry colour table) or 24; frame n is
// dark blue with a light band at x = n * step .. n * step + step - 1. A
// negative height stores the rows top-down. False when AVIFile refused.
inline bool WriteAvi(const std::string& path, int width, int height, int bits, int frames,
                     int rate, int step) {
  DeleteFileA(path.c_str());
  const int rows = height < 0 ? -height : height;
  const int stride = (width * bits / 8 + 3) & ~3;
  AVIFileInit();
  PAVIFILE file = nullptr;
  bool ok = AVIFileOpenA(&file, path.c_str(), OF_CREATE | OF_WRITE, nullptr) == 0;
  PAVISTREAM stream = nullptr;
  if (ok) {
    AVISTREAMINFOA info = {};
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = static_cast<DWORD>(rate);
    SetRect(&info.rcFrame, 0, 0, width, rows);
    ok = AVIFileCreateStreamA(file, &stream, &info) == 0;
  }
  if (ok) {
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colors[2];
    } format = {};
    format.h.biSize = sizeof format.h;
    format.h.biWidth = width;
    format.h.biHeight = height;
    format.h.biPlanes = 1;
    format.h.biBitCount = static_cast<WORD>(bits);
    format.h.biSizeImage = static_cast<DWORD>(stride * rows);
    if (bits == 8) {
      format.h.biClrUsed = 2;
      format.colors[0] = {40, 0, 0, 0};
      format.colors[1] = {255, 255, 255, 0};
    }
    ok = AVIStreamSetFormat(stream, 0, &format, bits == 8 ? sizeof format : sizeof format.h) == 0;
  }
  std::vector<BYTE> pixels(static_cast<size_t>(stride) * rows);
  for (int n = 0; ok && n < frames; ++n) {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x) {
        const bool band = x >= n * step && x < (n + 1) * step;
        BYTE* p = &pixels[static_cast<size_t>(y) * stride + x * bits / 8];
        if (bits == 8) {
          p[0] = band ? 1 : 0;
        } else {
          p[0] = band ? 255 : 40;
          p[1] = p[2] = band ? 255 : 0;
        }
      }
    ok = AVIStreamWrite(stream, n, 1, pixels.data(), static_cast<LONG>(pixels.size()),
                        AVIIF_KEYFRAME, nullptr, nullptr) == 0;
  }
  if (stream != nullptr) AVIStreamRelease(stream);
  if (file != nullptr) AVIFileRelease(file);
  AVIFileExit();
  return ok;
}

// Handles the messages that are waiting, for `ms` milliseconds at least.
inline void Pump(DWORD ms = 0) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (ms != 0) Sleep(5);
  } while (GetTickCount() - start < ms);
}

// A visible pop-up window without a background brush, so what is painted
// into it stays until it is painted over; erased to black once when made.
class Window {
 public:
  Window(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE) {
    static const ATOM atom = [] {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = DefWindowProcA;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "qx_avi_test_window";
      wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
      return RegisterClassA(&wc);
    }();
    (void)atom;
    hwnd_ = CreateWindowExA(0, "qx_avi_test_window", "", style, x, y, width, height, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(hwnd_, nullptr);
    Pump();
    Clear(RGB(0, 0, 0));
  }
  ~Window() {
    DestroyWindow(hwnd_);
    Pump();
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  HWND hwnd() const { return hwnd_; }

  void Clear(COLORREF colour) {
    RECT r;
    GetClientRect(hwnd_, &r);
    HDC dc = GetDC(hwnd_);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd_, dc);
  }

 private:
  HWND hwnd_ = nullptr;
};

// Pixels of a window's client area (from its DC), top-down, as COLORREFs.
struct Pixels {
  int width = 0, height = 0;
  std::vector<COLORREF> rgb;
  COLORREF At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Pixels& o) const {
    return width == o.width && height == o.height && rgb == o.rgb;
  }
};

inline Pixels ReadWindow(HWND hwnd, int width, int height) {
  Pixels out;
  out.width = width;
  out.height = height;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP section = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, section);
  BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* p = static_cast<const BYTE*>(bits);
  for (int i = 0; i < width * height; ++i, p += 4) out.rgb.push_back(RGB(p[2], p[1], p[0]));
  SelectObject(mem, old);
  DeleteObject(section);
  DeleteDC(mem);
  ReleaseDC(hwnd, dc);
  return out;
}

inline bool Light(COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) > 160; }

// The frame a fixture image shows: the band of light columns along the middle
// row, as its first column divided by the band width; -1 when there is no
// single clean band.
inline int BandFrame(const Pixels& p, int step, int top = 0) {
  const int y = top + (p.height - top) / 2;
  int first = -1, last = -1;
  for (int x = 0; x < p.width; ++x)
    if (Light(p.At(x, y))) {
      if (first < 0) first = x;
      last = x;
    }
  if (first < 0 || first % step != 0 || last - first != step - 1) return -1;
  return first / step;
}

// Band n is light along the middle row (other bands may be lit too).
inline bool BandLit(const Pixels& p, int step, int n) {
  const int y = p.height / 2;
  for (int x = n * step; x < (n + 1) * step; ++x)
    if (x >= p.width || !Light(p.At(x, y))) return false;
  return true;
}

// --- counts for leak checks (the forms that work under Wine) ---------------

inline int ThreadCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  int n = 0;
  THREADENTRY32 te = {};
  te.dwSize = sizeof te;
  const DWORD self = GetCurrentProcessId();
  if (Thread32First(snap, &te)) {
    do {
      if (te.th32OwnerProcessID == self) ++n;
    } while (Thread32Next(snap, &te));
  }
  CloseHandle(snap);
  return n;
}

inline int HandleCount() {
  int n = 0;
  DWORD flags;
  for (UINT_PTR h = 4; h < 0x40000; h += 4)
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++n;
  return n;
}

inline int HeapBlocks() {
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  int n = 0;
  for (DWORD i = 0; i < count && i < 256; ++i) {
    PROCESS_HEAP_ENTRY e = {};
    HeapLock(heaps[i]);
    while (HeapWalk(heaps[i], &e))
      if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++n;
    HeapUnlock(heaps[i]);
  }
  return n;
}

// Waits (up to two seconds) until the process has `n` threads; the count then.
inline int WaitForThreadCount(int n) {
  int now = ThreadCount();
  for (int i = 0; i < 400 && now != n; ++i) {
    Sleep(5);
    now = ThreadCount();
  }
  return now;
}

}  // namespace qxtest
