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
  // media: the MIDI port menu
  decltype(&::CreateMenu) CreateMenu;
  decltype(&::AppendMenuA) AppendMenuA;
  decltype(&::DestroyMenu) DestroyMenu;
  // media: AVI window playback
  decltype(&::InvalidateRect) InvalidateRect;
  decltype(&::UpdateWindow) UpdateWindow;
  decltype(&::SetWindowPos) SetWindowPos;
};

extern UserApi user;

}  // namespace qx
