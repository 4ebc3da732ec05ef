// Whether Windows saves the XMM registers. kernel32 reports it through
// IsProcessorFeaturePresent, which the 95 family's kernel32 may not export,
// so it is looked up at run time; without it no vector table runs.
#include <windows.h>

#include "frame/cpu_dispatch.h"
#include "platform/kernel.h"

namespace qx {

bool OsSavesXmm() {
  using FeatureFn = BOOL(WINAPI*)(DWORD);
  const HMODULE k32 = kernel.GetModuleHandleA("kernel32.dll");
  if (k32 == nullptr) return false;
  // Through void (*)(), which converts to any function type without a warning.
  const FeatureFn present = reinterpret_cast<FeatureFn>(
      reinterpret_cast<void (*)()>(kernel.GetProcAddress(k32, "IsProcessorFeaturePresent")));
  return present != nullptr && present(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != FALSE;
}

}  // namespace qx
