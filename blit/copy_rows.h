#pragma once
#include "blit/row_loops.h"
#include "qx_utility.h"

namespace qx {

// Copies 24-bit pixel rows with the copy of the chosen table; only width x 3
// bytes of each row are touched, and a row copied onto itself a little to the
// right comes out as the MMX loop leaves it (4-pixel groups, each read whole
// and then written). Rows advance by their strides (bottom-up from the start).
inline void CopyRows(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                     int srcStride) {
  rowLoops->copyRows(dst, src, width, rows, dstStride, srcStride);
}

}  // namespace qx
