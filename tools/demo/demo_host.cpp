/*
 * Runs the DLL's surface functions for the demo and turns finished frames into captioned PNG
 * sheets. Scenes get surfaces from NewSurface, draw on them, and pass them to AddFrame, which
 * copies the pixels, so a surface can be changed or freed straight afterwards. Frames gather in
 * sheets_ until WriteSheets lays each sheet out in a GDI bitmap and saves it. Surfaces are
 * bottom-up with blue first, while stored frames are top-down with red first, so the copies flip
 * rows and swap channels.
 */
#include "tools/demo/demo_host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/demo/png_writer.h"

namespace demo {

// A failed load is not fatal here: dll_ stays null and the caller must check Loaded before using
// Proc.
DemoHost::DemoHost() : dll_(LoadLibraryA("qx_utility.dll")), screen_(GetDC(nullptr)) {}

// Free calls into the DLL, so release surfaces before the host is destroyed.
DemoHost::~DemoHost() {
  if (screen_ != nullptr) ReleaseDC(nullptr, screen_);
  if (dll_ != nullptr) FreeLibrary(dll_);
}

void DemoHost::Fail(const std::string& what) {
  fprintf(stderr, "demo: %s\n", what.c_str());
  // exit does not unwind the stack, so a DemoHost held in a local variable is not destroyed on
  // this path.
  exit(1);
}

void DemoHost::NewSurface(DibSurface* surface, int width, int height) {
  // Wiping the record forgets any blocks it held; pass a surface to Free before reusing it here.
  memset(surface, 0, sizeof *surface);
  auto buffer = Proc<decltype(&BufferDIBSection)>("BufferDIBSection");
  if (!buffer(screen_, width, height, 24, nullptr, surface)) Fail("BufferDIBSection failed");
}

void DemoHost::Free(DibSurface* surface) {
  Proc<decltype(&DeleteBitmapData)>("DeleteBitmapData")(surface);
}

void DemoHost::BeginSheet(const std::string& fileName, const std::string& title) {
  sheets_.push_back(Sheet{fileName, title, {}});
}

void DemoHost::AddFrame(const DibSurface& frame, const std::string& label) {
  if (sheets_.empty()) BeginSheet("demo.png", "qx_utility");
  const BITMAPINFOHEADER& h = frame.info->bmiHeader;
  // The copy below reads three bytes a pixel, so another depth would be misread.
  if (h.biBitCount != 24) Fail("AddFrame takes 24-bit surfaces");
  Frame f{h.biWidth, h.biHeight, {}, label};
  const int stride = BytesPerLineOf(h);
  f.rgb.resize(static_cast<size_t>(f.width) * f.height * 3);
  for (int y = 0; y < f.height; ++y) {
    // Row 0 of the frame comes from the last row in memory. biHeight must be positive, as it also
    // sizes the copy.
    const BYTE* row = frame.pixels + static_cast<size_t>(f.height - 1 - y) * stride;
    for (int x = 0; x < f.width; ++x) {
      BYTE* out = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
      out[0] = row[3 * x + 2];
      out[1] = row[3 * x + 1];
      out[2] = row[3 * x];
    }
  }
  sheets_.back().frames.push_back(std::move(f));
}

// Depth is not checked: the callback gets a pointer to three bytes inside the surface, so it must
// be a 24-bit one.
void Paint(DibSurface& surface, const std::function<void(int x, int y, BYTE* bgr)>& pixel) {
  const BITMAPINFOHEADER& h = surface.info->bmiHeader;
  const int stride = DemoHost::BytesPerLineOf(h);
  for (int y = 0; y < h.biHeight; ++y) {
    BYTE* row = surface.pixels + static_cast<size_t>(h.biHeight - 1 - y) * stride;
    for (int x = 0; x < h.biWidth; ++x) pixel(x, y, row + 3 * x);
  }
}

int DemoHost::BytesPerLineOf(const BITMAPINFOHEADER& h) {
  // Six pixels at 24 bits take 18 bytes: (144 + 31) >> 3 = 21, and clearing the low two bits gives
  // a stride of 20.
  return ((h.biWidth * h.biBitCount + 31) >> 3) & ~3;
}

std::vector<std::string> DemoHost::WriteSheets() {
  std::vector<std::string> written;
  constexpr int kPad = 8, kLabel = 18, kTitle = 26, kColumns = 4;
  for (const Sheet& sheet : sheets_) {
    // An empty sheet would make cols 0 and the division for rows would fail.
    if (sheet.frames.empty()) continue;
    int cellW = 0, cellH = 0;
    for (const Frame& f : sheet.frames) {
      if (f.width > cellW) cellW = f.width;
      if (f.height > cellH) cellH = f.height;
    }
    const int n = static_cast<int>(sheet.frames.size());
    const int cols = n < kColumns ? n : kColumns;
    // Rounds up: five frames in four columns need (5 + 3) / 4 = 2 rows. With 320 x 240 cells the
    // sheet is 8 + 4 * 328 = 1320 wide and 26 + 2 * 266 + 8 = 566 high.
    const int rows = (n + cols - 1) / cols;
    const int width = kPad + cols * (cellW + kPad);
    const int height = kTitle + rows * (cellH + kLabel + kPad) + kPad;

    // The sheet is a plain GDI DIB section so captions can be drawn with TextOut.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down, to match the PNG rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen_);
    HGDIOBJ old = SelectObject(dc, bmp);
    const int stride = ((width * 24 + 31) >> 3) & ~3;
    memset(bits, 0x30, static_cast<size_t>(stride) * height);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(235, 235, 235));
    TextOutA(dc, kPad, 5, sheet.title.c_str(), static_cast<int>(sheet.title.size()));
    for (int i = 0; i < n; ++i) {
      const Frame& f = sheet.frames[i];
      const int ox = kPad + (i % cols) * (cellW + kPad);
      // In that example frame 5 lands in column 1 of row 1, at x = 336 and y = 292. A frame
      // smaller than the cell stays at its top left, with the caption right under the frame.
      const int oy = kTitle + (i / cols) * (cellH + kLabel + kPad);
      for (int y = 0; y < f.height; ++y) {
        BYTE* row = static_cast<BYTE*>(bits) + static_cast<size_t>(oy + y) * stride + 3 * ox;
        for (int x = 0; x < f.width; ++x) {
          const BYTE* p = &f.rgb[(static_cast<size_t>(y) * f.width + x) * 3];
          row[3 * x] = p[2];
          row[3 * x + 1] = p[1];
          row[3 * x + 2] = p[0];
        }
      }
      TextOutA(dc, ox, oy + f.height + 2, f.label.c_str(), static_cast<int>(f.label.size()));
    }
    // GDI may batch the text calls; flushing makes the captions reach the bitmap memory before it
    // is read directly.
    GdiFlush();
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
      const BYTE* row = static_cast<BYTE*>(bits) + static_cast<size_t>(y) * stride;
      for (int x = 0; x < width; ++x) {
        // The output rows are packed at width * 3 bytes, so the stride padding is dropped here.
        rgb[(static_cast<size_t>(y) * width + x) * 3] = row[3 * x + 2];
        rgb[(static_cast<size_t>(y) * width + x) * 3 + 1] = row[3 * x + 1];
        rgb[(static_cast<size_t>(y) * width + x) * 3 + 2] = row[3 * x];
      }
    }
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first. The
    // pixels were already copied to rgb, since bits dies with the bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    // A failed write ends the program, leaving later sheets unwritten.
    if (!WritePng(sheet.fileName, width, height, rgb)) Fail("cannot write " + sheet.fileName);
    written.push_back(sheet.fileName);
  }
  return written;
}

}  // namespace demo
