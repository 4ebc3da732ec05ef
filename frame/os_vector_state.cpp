// Whether Windows saves the XMM registers. kernel32 reports it through
// IsProcessorFeaturePresent, which the 95 family's kernel32 may not export,
// so it is looked up at run time; without it no vector table runs.
#include <windows.h>

#include "frame/cpu_dispatch.h"
#include "platform/kernel.h"

namespace qx {

bool OsSavesXmm() {
  const auto present = KernelProc<BOOL(WINAPI*)(DWORD)>("IsProcessorFeaturePresent");
  return present != nullptr && present(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != FALSE;
}

}  // namespace qx
