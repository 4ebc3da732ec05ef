#include "frame/process_attach.h"

#include "frame/cpu_dispatch.h"
#include "frame/mmx_switch.h"
#include "qx_utility.h"

namespace qx {

void OnProcessAttach() {
  mmxPresent = IsMMX();
  ChooseRowTable();
}

}  // namespace qx
