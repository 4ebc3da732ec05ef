// imm32 services used by the library (composition strings). Library code
// calls imm.X(...).
#pragma once
#include <windows.h>
#include <imm.h>

namespace qx {

struct ImmApi {
  decltype(&::ImmGetCompositionStringA) ImmGetCompositionStringA;
};

extern ImmApi imm;

}  // namespace qx
