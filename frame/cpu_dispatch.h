// Which table of row loops the library runs: the best the processor and the
// operating system support (the list is blit/row_tables.h), chosen once at
// process attach, or the one the environment variable QX_CPU names for tests
// and benchmarks. A table the processor or the operating system cannot run
// is never run.
#pragma once
#include <stddef.h>

#include "blit/row_tables.h"

namespace qx {

struct CpuFeatures {
  bool mmx;
  bool sse2;  // and the operating system saves the XMM registers
  bool avx2;  // and the operating system saves the YMM registers
};

// CPUID, XGETBV and the operating system's answer (OsSavesXmm).
CpuFeatures DetectCpu();

// The MMX bit of CPUID alone (IsMMX asks on every call).
bool CpuHasMmx();

// Whether the operating system saves the XMM registers across task switches,
// so that SSE2 code may run. On Windows it asks kernel32's
// IsProcessorFeaturePresent (PF_XMMI64_INSTRUCTIONS_AVAILABLE), looked up at
// run time: a kernel32 without it (the 95 family's) answers no.
bool OsSavesXmm();

bool CpuRuns(RowTable table);
RowTable BestRowTable();

// The table to run when QX_CPU is `wanted` (null or empty: not set) on a
// processor with `cpu`: the named one if it runs there, else the best that
// does. A name that cannot be honoured writes a line for stderr into
// `message` (empty otherwise).
RowTable PickRowTable(const char* wanted, const CpuFeatures& cpu, char* message, size_t size);

// Makes `table` the one in use; returns false and changes nothing when the
// processor cannot run it.
bool UseRowTable(RowTable table);

// The table in use.
RowTable CurrentRowTable();

// Done at process attach: PickRowTable with QX_CPU (read here, once) and this
// processor (detected once there); the message, if any, goes to stderr.
void ChooseRowTable(const CpuFeatures& cpu = DetectCpu());

}  // namespace qx
