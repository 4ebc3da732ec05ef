// user32 services used by the library (message boxes, bitmap loading, window
// device contexts). Library code calls user.X(...).
#pragma once
#include <windows.h>

namespace qx {

struct UserApi {
  decltype(&::MessageBoxA) MessageBoxA;
  decltype(&::LoadImageA) LoadImageA;
  decltype(&::GetDC) GetDC;
  decltype(&::ReleaseDC) ReleaseDC;
  // media and desktop: menus
  decltype(&::CreateMenu) CreateMenu;
  decltype(&::AppendMenuA) AppendMenuA;
  decltype(&::DestroyMenu) DestroyMenu;
  // desktop
  decltype(&::EnumDisplaySettingsA) EnumDisplaySettingsA;
  decltype(&::ChangeDisplaySettingsA) ChangeDisplaySettingsA;
  decltype(&::GetDesktopWindow) GetDesktopWindow;
  decltype(&::GetWindowRect) GetWindowRect;
  decltype(&::GetClientRect) GetClientRect;
  decltype(&::ClientToScreen) ClientToScreen;
  decltype(&::SetWindowPos) SetWindowPos;
  decltype(&::PeekMessageA) PeekMessageA;
  decltype(&::GetMessageA) GetMessageA;
  decltype(&::TranslateMessage) TranslateMessage;
  decltype(&::DispatchMessageA) DispatchMessageA;
  decltype(&::EnumWindows) EnumWindows;
  decltype(&::IsWindowVisible) IsWindowVisible;
  decltype(&::GetWindowPlacement) GetWindowPlacement;
  decltype(&::SetWindowPlacement) SetWindowPlacement;
  // media: AVI window playback
  decltype(&::InvalidateRect) InvalidateRect;
  decltype(&::UpdateWindow) UpdateWindow;
};

extern UserApi user;

}  // namespace qx
