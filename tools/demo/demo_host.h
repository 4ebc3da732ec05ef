// The demo host: loads qx_utility.dll by name, as a game would, and lays the
// frames its scenes make onto labelled contact sheets written as PNG files.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "qx_utility.h"

namespace demo {

class DemoHost {
 public:
  DemoHost();
  ~DemoHost();
  bool Loaded() const { return dll_ != nullptr; }

  // An export of the DLL by name, typed by the header's declaration:
  //   auto fastBlt = host.Proc<decltype(&FastBlt)>("FastBlt");
  template <class Fn>
  Fn Proc(const char* name) const {
    FARPROC p = GetProcAddress(dll_, name);
    if (p == nullptr) Fail(name);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
  }

  // A 24-bit work surface from the DLL's BufferDIBSection, released with Free.
  void NewSurface(DibSurface* surface, int width, int height);
  void Free(DibSurface* surface);

  // Starts a new contact sheet; frames added after it go onto it.
  void BeginSheet(const std::string& fileName, const std::string& title);
  // Copies a 24-bit surface onto the current sheet with a caption under it.
  void AddFrame(const DibSurface& frame, const std::string& label);
  // Writes every sheet; returns the files written.
  std::vector<std::string> WriteSheets();

  HDC ScreenDC() const { return screen_; }
  [[noreturn]] static void Fail(const std::string& what);
  static int BytesPerLineOf(const BITMAPINFOHEADER& h);

 private:
  struct Frame {
    int width, height;
    std::vector<BYTE> rgb;  // top-down, 3 bytes a pixel (R, G, B)
    std::string label;
  };
  struct Sheet {
    std::string fileName, title;
    std::vector<Frame> frames;
  };
  HMODULE dll_;
  HDC screen_;
  std::vector<Sheet> sheets_;
};

// Paints every pixel of a 24-bit surface: `pixel` gets the image coordinates
// (y downward) and the pixel's blue, green and red bytes to fill.
void Paint(DibSurface& surface, const std::function<void(int x, int y, BYTE* bgr)>& pixel);

// Each scene shows one family at work; registered in demo_main.cpp.
void SceneFiles(DemoHost& host);
void SceneCaption(DemoHost& host);
void SceneTransitions(DemoHost& host);
void SceneEffects(DemoHost& host);
void ScenePowder(DemoHost& host);
void SceneMedia(DemoHost& host);
void SceneSound(DemoHost& host);
void SceneDesktop(DemoHost& host);
void SceneVideo(DemoHost& host);

}  // namespace demo
