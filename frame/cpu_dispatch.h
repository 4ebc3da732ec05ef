// Which table of row loops the library runs: the best the processor and the
// operating system support, chosen once at process attach, or the one named
// by the environment variable QX_CPU (mmx or plain, sse2, avx2) for tests and
// benchmarks. A table the processor lacks is never run.
#pragma once
#include "blit/row_loops.h"

namespace qx {

struct CpuFeatures {
  bool mmx;
  bool sse2;
  bool avx2;  // and the operating system saves the YMM registers
};

CpuFeatures DetectCpu();

bool CpuRuns(RowTable table);
RowTable BestRowTable();

// Makes `table` the one in use; returns false and changes nothing when the
// processor cannot run it.
bool UseRowTable(RowTable table);

// The table in use.
RowTable CurrentRowTable();

// Done at process attach: the table QX_CPU names (read here, once) if the
// processor runs it, else the best one; a name that cannot be honoured is
// reported on stderr.
void ChooseRowTable();

}  // namespace qx
