// The MMX table and the table in use.
#include "blit/row_loops.h"

namespace qx {

// Binds the row operations to MMX, x87 and plain loops, starts the shared table pointer at that
// set, and maps a RowTable value to its table.
const RowLoops kMmxLoops = {"mmx",
                            &CopyRowsMmx,
                            &BlendRowsMmx,
                            &BlendRowsPlain,
                            &FillRowsMmx,
                            &FillRowsPlain,
                            &AddRowsPlain,
                            &MaskAlphaRowsMmx,
                            &MaskAlphaRowsPlain,
                            &MaskTimeRowsMmx,
                            &MaskTimeRowsPlain,
                            &MaskKeyRowsPlain,
                            &ColorKeyRowsPlain,
                            &BilinearRowsPlain,
                            &ReviseRowsX87};

const RowLoops* rowLoops = &kMmxLoops;

// Only looks the table up, so the caller settles whether the processor can run it. A value without
// a case of its own gets the MMX table.
const RowLoops& LoopsOf(RowTable table) {
  switch (table) {
    case RowTable::kSse2: return kSse2Loops;
    case RowTable::kAvx2: return kAvx2Loops;
    default: return kMmxLoops;
  }
}

}  // namespace qx
