// Processor detection and the choice of row-loop table. Built with the
// library's baseline flags only, so it runs on any processor the DLL loads
// on; the vector loops are reached only through the table chosen here.
#include "frame/cpu_dispatch.h"

#include <cpuid.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace qx {
namespace {

RowTable current = RowTable::kMmx;

// XCR0 of XGETBV: which register states the operating system saves.
unsigned long long ReadXcr0() {
  unsigned lo = 0, hi = 0;
  __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(lo), "=d"(hi) : "c"(0));
  return (static_cast<unsigned long long>(hi) << 32) | lo;
}

const struct {
  const char* name;
  RowTable table;
} kNames[] = {{"mmx", RowTable::kMmx},
              {"plain", RowTable::kMmx},
              {"sse2", RowTable::kSse2},
              {"avx2", RowTable::kAvx2}};

}  // namespace

CpuFeatures DetectCpu() {
  CpuFeatures f = {false, false, false};
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return f;
  f.mmx = (edx >> 23) & 1u;
  f.sse2 = f.mmx && ((edx >> 26) & 1u);
  const bool osxsave = (ecx >> 27) & 1u, avx = (ecx >> 28) & 1u;
  if (!f.sse2 || !osxsave || !avx || (ReadXcr0() & 6u) != 6u) return f;
  if (__get_cpuid_max(0, nullptr) < 7) return f;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  f.avx2 = (ebx >> 5) & 1u;
  return f;
}

bool CpuRuns(RowTable table) {
  const CpuFeatures f = DetectCpu();
  switch (table) {
    case RowTable::kSse2: return f.sse2;
    case RowTable::kAvx2: return f.avx2;
    default: return true;
  }
}

RowTable BestRowTable() {
  const CpuFeatures f = DetectCpu();
  return f.avx2 ? RowTable::kAvx2 : f.sse2 ? RowTable::kSse2 : RowTable::kMmx;
}

bool UseRowTable(RowTable table) {
  if (!CpuRuns(table)) return false;
  current = table;
  rowLoops = &LoopsOf(table);
  return true;
}

RowTable CurrentRowTable() { return current; }

void ChooseRowTable() {
  RowTable table = BestRowTable();
  const char* wanted = getenv("QX_CPU");
  if (wanted != nullptr && wanted[0] != '\0') {
    bool known = false;
    for (const auto& n : kNames) {
      if (strcmp(wanted, n.name) != 0) continue;
      known = true;
      if (CpuRuns(n.table))
        table = n.table;
      else
        fprintf(stderr, "QX_CPU=%s: this processor cannot run those loops; using %s\n", wanted,
                LoopsOf(table).name);
    }
    if (!known)
      fprintf(stderr, "QX_CPU=%s: not one of mmx, plain, sse2, avx2; using %s\n", wanted,
              LoopsOf(table).name);
  }
  UseRowTable(table);
}

}  // namespace qx
