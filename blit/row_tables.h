// The one list of row-loop tables, lowest first. Each table names itself,
// holds the loops it brings, and says whether this processor and operating
// system run it; an entry a table leaves empty is the entry of the table
// below it, so a table that speeds up only some operations keeps the rest of
// the table below. The dispatch at attach, the QX_CPU names, the tests that
// run every table and the benchmarks all walk this list.
#pragma once
#include <stddef.h>

#include "blit/row_loops.h"

namespace qx {

struct CpuFeatures;

enum class RowTable { kMmx, kSse2, kAvx2 };

struct RowTableInfo {
  RowTable id;
  const char* name;     // as QX_CPU names it
  const RowLoops* own;  // the loops this table brings; empty entries come from below
  bool (*runs)(const CpuFeatures& cpu);
};

// The list, for range-for: for (const RowTableInfo& t : RowTables()) ...
struct RowTableList {
  const RowTableInfo* first;
  size_t count;
  const RowTableInfo* begin() const { return first; }
  const RowTableInfo* end() const { return first + count; }
};
RowTableList RowTables();

const RowTableInfo& InfoOf(RowTable table);

// The table with every entry filled: its own loops over those of the tables
// below it.
const RowLoops& LoopsOf(RowTable table);

// The MMX table's loops: the MMX loops and the scalar plain loops, which
// define the bytes of each path. Every entry is set.
extern const RowLoops kMmxLoops;

// The vector tables' own loops (rows_sse2.cpp, rows_avx2.cpp).
extern const RowLoops kSse2Loops;
extern const RowLoops kAvx2Loops;

}  // namespace qx
