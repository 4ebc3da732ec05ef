// Entry point of the native benchmarks. `qx_bench --tables` prints the names
// of the tables of row loops this processor and system run, lowest first,
// from the library's own list (tools/bench.sh runs the program once per name).
#include <stdio.h>
#include <string.h>

#include <benchmark/benchmark.h>

#include "blit/row_tables.h"
#include "frame/cpu_dispatch.h"

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--tables") == 0) {
    for (const qx::RowTableInfo& t : qx::RowTables())
      if (qx::CpuRuns(t.id)) printf("%s\n", t.name);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
