// The work done when the library is attached to a process: the MMX flag
// (mmx_switch.h) and the table of row loops (cpu_dispatch.h). DllMain calls
// it; test and benchmark programs linked with the static library call it
// themselves.
#pragma once

namespace qx {

void OnProcessAttach();

}  // namespace qx
