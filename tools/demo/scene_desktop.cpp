// Desktop utilities: a window with a menu bar of the display modes and the
// font faces, the resolution switched to 640 x 480 and back, the window
// centred on the screen and photographed there; the drive labels and the
// code-page round trip of a Japanese caption are printed. Nothing here waits
// for the user: a mode the display would refuse is never asked for.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tools/demo/demo_host.h"

namespace demo {
namespace {

// "フルスクリーンの表示モード" in code page 932.
const char kCaption[] =
    "\x83t\x83\x8b\x83X\x83N\x83\x8a\x81[\x83\x93\x82\xcc\x95\x5c\x8e\xa6\x83\x82\x81[\x83h";

std::string Utf8(const WCHAR* text) {
  char out[512];
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return n > 0 ? std::string(out, static_cast<size_t>(n - 1)) : std::string();
}

std::vector<std::string> menuLines;

void AddMenuLines(HMENU menu, const char* title) {
  menuLines.push_back(title);
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    menuLines.push_back(std::string("    ") + text);
  }
}

LRESULT CALLBACK SceneProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH brush = CreateSolidBrush(RGB(40, 70, 120));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // The items of the two menus, as the DLL captioned them.
    RECT line = {12, 10, r.right - 12, 30};
    for (const std::string& text : menuLines) {
      DrawTextA(dc, text.c_str(), -1, &line, DT_LEFT | DT_SINGLELINE);
      OffsetRect(&line, 0, 20);
    }
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

// A mode the display accepts without a restart, so ChangeResolution shows no
// box; the registry mode must be readable for the same reason.
bool SwitchIsQuiet(DWORD width, DWORD height) {
  DEVMODEA registry{};
  registry.dmSize = 148;
  if (!EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &registry)) return false;
  for (DWORD n = 0;; ++n) {
    DEVMODEA m{};
    m.dmSize = 148;
    if (!EnumDisplaySettingsA(nullptr, n, &m)) return false;
    if (m.dmPelsWidth == width && m.dmPelsHeight == height)
      return ChangeDisplaySettingsA(&m, CDS_TEST) == DISP_CHANGE_SUCCESSFUL &&
             ChangeDisplaySettingsA(&registry, CDS_TEST) == DISP_CHANGE_SUCCESSFUL;
  }
}

int QX_API SixteenBits(const DEVMODEA* mode) { return mode->dmBitsPerPel >= 16; }
int QX_API Horizontal(const ENUMLOGFONTEXA* font, DWORD) {
  return font->elfLogFont.lfFaceName[0] != '@';
}

void Screenshot(DemoHost& host, const std::string& label) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  DibSurface shot;
  host.NewSurface(&shot, w, h);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.dc, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
  host.AddFrame(shot, label);
  host.Free(&shot);
}

}  // namespace

void SceneDesktop(DemoHost& host) {
  auto enumModes = host.Proc<decltype(&EnumDevModes)>("EnumDevModes");
  auto modeMenu = host.Proc<decltype(&CreateDisplayModeMenu2)>("CreateDisplayModeMenu2");
  auto change = host.Proc<decltype(&ChangeResolution)>("ChangeResolution");
  auto restore = host.Proc<decltype(&RestoreResolution)>("RestoreResolution");
  auto current = host.Proc<decltype(&NumCurrentDisplay)>("NumCurrentDisplay");
  auto enumFaces = host.Proc<decltype(&EnumFaces)>("EnumFaces");
  auto faceMenu = host.Proc<decltype(&CreateFaceMenu)>("CreateFaceMenu");
  auto numFaces = host.Proc<decltype(&NumFaces)>("NumFaces");
  auto centre = host.Proc<decltype(&CenteringWindowClient)>("CenteringWindowClient");
  auto pump = host.Proc<decltype(&PeekWindowMessage)>("PeekWindowMessage");
  auto scan = host.Proc<decltype(&ScanDriveForVolumeLabel2)>("ScanDriveForVolumeLabel2");
  auto driveTypes = host.Proc<decltype(&EnumDriveTypes)>("EnumDriveTypes");
  auto toWide = host.Proc<decltype(&code_AnsiToWide)>("code_AnsiToWide");
  auto toAnsi = host.Proc<decltype(&code_WideToAnsi)>("code_WideToAnsi");

  host.BeginSheet("desktop.png", "Desktop: mode and face menus, 640 x 480, centred");

  // The code-page round trip.
  WCHAR wide[64];
  char back[64];
  toWide(wide, kCaption, -1);
  toAnsi(back, wide, sizeof back);
  printf("  caption %s: %u wide characters, round trip %s\n", Utf8(wide).c_str(),
         static_cast<unsigned>(wcslen(wide)), strcmp(back, kCaption) == 0 ? "exact" : "DIFFERS");

  // Drive labels, each found again by its label.
  printf("  drive type of z: %u\n", driveTypes());
  for (char c = 'a'; c <= 'z'; ++c) {
    const char root[] = {c, ':', '/', '\0'};
    char label[MAX_PATH];
    if (!GetVolumeInformationA(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0))
      continue;
    printf("  %c: label \"%s\", found by label at %c:\n", c, label, scan(label, c, 'z'));
  }

  // The window and its menu bar.
  WNDCLASSA wc{};
  wc.lpfnWndProc = SceneProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = "qx demo desktop";
  RegisterClassA(&wc);
  HMENU bar = CreateMenu();
  // EnumDevModes shows an error box when the registry mode cannot be read:
  // the demo asks only when it can.
  DEVMODEA registry{};
  registry.dmSize = 148;
  const bool readable = EnumDisplaySettingsA(nullptr, ENUM_REGISTRY_SETTINGS, &registry) != 0;
  const int listed = readable ? enumModes(640, 480, 0) : -1;
  HMENU modes = modeMenu(1000, SixteenBits);
  HDC dc = CreateCompatibleDC(nullptr);
  enumFaces(dc, SHIFTJIS_CHARSET, Horizontal);
  DeleteDC(dc);
  HMENU faces = faceMenu(2000);
  if (bar == nullptr || modes == nullptr || faces == nullptr) DemoHost::Fail("menus failed");
  AddMenuLines(modes, "Display menu (16 bits and more):");
  AddMenuLines(faces, "Font menu:");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(modes), "Display");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(faces), "Font");
  printf("  640 x 480: %d modes of 16 bits and more in the menu (registry mode at %d), %d faces\n",
         GetMenuItemCount(modes), listed, numFaces());
  HWND window = CreateWindowExA(0, wc.lpszClassName, kCaption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                0, 440, 240, nullptr, bar, wc.hInstance, nullptr);
  if (window == nullptr) DemoHost::Fail("CreateWindowExA failed");

  // 640 x 480 at the deepest listed mode, centred, photographed, then back.
  const int deepest =
      GetMenuItemCount(modes) > 0
          ? static_cast<int>(GetMenuItemID(modes, GetMenuItemCount(modes) - 1)) - 1000
          : -1;
  if (readable && deepest >= 0 && SwitchIsQuiet(640, 480) && change(nullptr, deepest)) {
    printf("  switched to mode %d: %dx%d\n", current(), GetSystemMetrics(SM_CXSCREEN),
           GetSystemMetrics(SM_CYSCREEN));
    centre(window, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
    pump();
    Sleep(100);
    pump();
    Screenshot(host, "640 x 480, client area centred");
    const int restored = restore(nullptr);
    DEVMODEA now{};
    now.dmSize = 148;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now);
    printf("  restored: %d, %lux%lu x %lu bits\n", restored, now.dmPelsWidth, now.dmPelsHeight,
           now.dmBitsPerPel);
  } else {
    printf("  the display offers no quiet 640 x 480 switch; staying\n");
  }
  centre(window, 0);
  pump();
  DestroyWindow(window);  // destroys the menu bar and its two menus with it
  UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

}  // namespace demo
