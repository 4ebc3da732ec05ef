/*
 * Keeps the host's MMX switch apart from what the processor reports.
 */
#include "frame/mmx_switch.h"

#include "frame/cpu_dispatch.h"
#include "qx_utility.h"

namespace qx {

int mmxPresent = 0;
int mmxDisabled = 0;

}  // namespace qx

extern "C" int QX_API IsMMX(void) { return qx::CpuHasMmx() ? 1 : 0; }

extern "C" int QX_API SetUsageMMX(int allow) {
  const int wasDisabled = qx::mmxDisabled;
  qx::mmxDisabled = allow == 0 ? 1 : 0;
  // The setting before this call: a first call returns 1.
  return wasDisabled == 0 ? 1 : 0;
}
