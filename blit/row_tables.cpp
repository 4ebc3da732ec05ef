// The MMX table, the list of tables and the table in use.
#include "blit/row_tables.h"

#include <stdint.h>
#include <string.h>

#include "frame/cpu_dispatch.h"

namespace qx {

const RowLoops kMmxLoops = {
    .copyRows = &CopyRowsMmx,
    .blendMmxPath = &BlendRowsMmx,
    .blendPlainPath = &BlendRowsPlain,
    .fillMmxPath = &FillRowsMmx,
    .fillPlainPath = &FillRowsPlain,
    .addRows = &AddRowsPlain,
    .maskAlphaMmxPath = &MaskAlphaRowsMmx,
    .maskAlphaPlainPath = &MaskAlphaRowsPlain,
    .maskTimeMmxPath = &MaskTimeRowsMmx,
    .maskTimePlainPath = &MaskTimeRowsPlain,
    .maskKeyRows = &MaskKeyRowsPlain,
    .colorKeyRows = &ColorKeyRowsPlain,
    .bilinearRows = &BilinearRowsPlain,
    .reviseHsb = &ReviseRowsX87,
};

namespace {

// Lowest first: each table runs only where the one below it runs. One row
// each, as tests/CMakeLists.txt reads the names from these lines.
const RowTableInfo kList[] = {
    {RowTable::kMmx, "mmx", &kMmxLoops, [](const CpuFeatures&) { return true; }},
    {RowTable::kSse2, "sse2", &kSse2Loops, [](const CpuFeatures& cpu) { return cpu.sse2; }},
    {RowTable::kAvx2, "avx2", &kAvx2Loops, [](const CpuFeatures& cpu) { return cpu.avx2; }},
};
constexpr size_t kListSize = sizeof kList / sizeof kList[0];

// Every entry of RowLoops is a function pointer of one size.
constexpr size_t kEntry = sizeof(CopyRowsFn);
static_assert(sizeof(RowLoops) % kEntry == 0, "RowLoops holds function pointers only");

// `own` over `below`: each entry `own` sets replaces the one below.
RowLoops Over(const RowLoops& below, const RowLoops& own) {
  RowLoops out = below;
  const unsigned char* from = reinterpret_cast<const unsigned char*>(&own);
  unsigned char* to = reinterpret_cast<unsigned char*>(&out);
  for (size_t at = 0; at < sizeof out; at += kEntry) {
    uintptr_t entry = 0;
    memcpy(&entry, from + at, kEntry);
    if (entry != 0) memcpy(to + at, &entry, kEntry);
  }
  return out;
}

struct Filled {
  RowLoops table[kListSize];
  Filled() {
    RowLoops below = {};
    for (size_t i = 0; i < kListSize; ++i) below = table[i] = Over(below, *kList[i].own);
  }
};

// Filled once by the static constructors as the library loads: a local static
// would take the C++ runtime's guard, whose lock the 95 family cannot make.
const Filled filled;

size_t IndexOf(RowTable table) {
  for (size_t i = 0; i < kListSize; ++i)
    if (kList[i].id == table) return i;
  return 0;
}

}  // namespace

const RowLoops* rowLoops = &kMmxLoops;

RowTableList RowTables() { return {kList, kListSize}; }

const RowTableInfo& InfoOf(RowTable table) { return kList[IndexOf(table)]; }

const RowLoops& LoopsOf(RowTable table) { return filled.table[IndexOf(table)]; }

}  // namespace qx
