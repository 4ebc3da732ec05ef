// gdi32 services used by the library. Library code calls gdi.X(...).
#pragma once
#include <windows.h>

namespace qx {

// Each member takes its exact type, calling convention included, from the Windows declaration, so
// a replacement with another signature does not compile.
struct GdiApi {
  decltype(&::CreateDIBSection) CreateDIBSection;
  decltype(&::CreateCompatibleDC) CreateCompatibleDC;
  decltype(&::SelectObject) SelectObject;
  decltype(&::DeleteDC) DeleteDC;
  decltype(&::DeleteObject) DeleteObject;
  decltype(&::BitBlt) BitBlt;
  decltype(&::SetDIBitsToDevice) SetDIBitsToDevice;
  decltype(&::GetGlyphOutlineA) GetGlyphOutlineA;
  decltype(&::GetTextMetricsA) GetTextMetricsA;
  decltype(&::GetTextExtentPoint32A) GetTextExtentPoint32A;
  decltype(&::GetTextColor) GetTextColor;
  decltype(&::EnumFontFamiliesExA) EnumFontFamiliesExA;
};

// One writable table for the whole process: a replaced entry affects every caller using it.
extern GdiApi gdi;

}  // namespace qx
