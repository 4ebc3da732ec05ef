/*
 * One processor detection feeds both the MMX flag and the row-table choice.
 */
#include "frame/process_attach.h"

#include "frame/cpu_dispatch.h"
#include "frame/mmx_switch.h"

namespace qx {

void OnProcessAttach() {
  const CpuFeatures cpu = DetectCpu();
  mmxPresent = cpu.mmx ? 1 : 0;
  ChooseRowTable(cpu);
}

}  // namespace qx
