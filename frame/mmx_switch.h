// The two library-wide MMX flags. A blitter takes its MMX loop only when the
// processor has MMX and the host has not switched the loops off; it reads the
// flags when it decides, nothing is cached.
#pragma once

namespace qx {

extern int mmxPresent;   // set once, at process attach
extern int mmxDisabled;  // written by SetUsageMMX

inline bool MmxPathAllowed() { return mmxPresent != 0 && mmxDisabled == 0; }

}  // namespace qx
