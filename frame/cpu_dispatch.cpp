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

RowTable BestFor(const CpuFeatures& cpu) {
  RowTable best = RowTable::kMmx;
  for (const RowTableInfo& t : RowTables())
    if (t.runs(cpu)) best = t.id;
  return best;
}

}  // namespace

#ifndef _WIN32
// Every x86 operating system the native build runs on saves the vector
// registers (x86-64 has SSE2 in its baseline).
bool OsSavesXmm() { return true; }
#endif

bool CpuHasMmx() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && ((edx >> 23) & 1u) != 0;
}

CpuFeatures DetectCpu() {
  CpuFeatures f = {false, false, false};
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return f;
  f.mmx = (edx >> 23) & 1u;
  if (!f.mmx || ((edx >> 26) & 1u) == 0 || !OsSavesXmm()) return f;
  f.sse2 = true;
  const bool osxsave = (ecx >> 27) & 1u, avx = (ecx >> 28) & 1u;
  if (!osxsave || !avx || (ReadXcr0() & 6u) != 6u) return f;
  if (__get_cpuid_max(0, nullptr) < 7) return f;
  __cpuid_count(7, 0, eax, ebx, ecx, edx);
  f.avx2 = (ebx >> 5) & 1u;
  return f;
}

bool CpuRuns(RowTable table) { return InfoOf(table).runs(DetectCpu()); }

RowTable BestRowTable() { return BestFor(DetectCpu()); }

RowTable PickRowTable(const char* wanted, const CpuFeatures& cpu, char* message, size_t size) {
  if (size > 0) message[0] = '\0';
  const RowTable best = BestFor(cpu);
  if (wanted == nullptr || wanted[0] == '\0') return best;
  char names[64] = "";
  for (const RowTableInfo& t : RowTables()) {
    if (strcmp(wanted, t.name) == 0) {
      if (t.runs(cpu)) return t.id;
      snprintf(message, size, "QX_CPU=%s: this processor cannot run those loops; using %s\n",
               wanted, InfoOf(best).name);
      return best;
    }
    const size_t used = strlen(names);
    snprintf(names + used, sizeof names - used, "%s%s", used == 0 ? "" : ", ", t.name);
  }
  snprintf(message, size, "QX_CPU=%s: not one of %s; using %s\n", wanted, names, InfoOf(best).name);
  return best;
}

bool UseRowTable(RowTable table) {
  if (!CpuRuns(table)) return false;
  current = table;
  rowLoops = &LoopsOf(table);
  return true;
}

RowTable CurrentRowTable() { return current; }

void ChooseRowTable(const CpuFeatures& cpu) {
  char message[160];
  const RowTable table = PickRowTable(getenv("QX_CPU"), cpu, message, sizeof message);
  if (message[0] != '\0') fputs(message, stderr);
  // PickRowTable gives only a table that runs on `cpu`.
  current = table;
  rowLoops = &LoopsOf(table);
}

}  // namespace qx
