#pragma once
#include "qx_utility.h"

namespace qx {

// Copies 24-bit pixel rows: 4 pixels per step as one 8-byte and one 4-byte MMX
// move, the row's last 0 to 3 pixels singly, so only width x 3 bytes of each
// row are touched. Rows advance by their strides (bottom-up from the start).
void CopyRows(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride);

}  // namespace qx
