// Rows of 8-bit sources expanded through their colour tables into short
// 24-bit runs, which the table's 24-bit row loops then draw: the loops see
// exactly the bytes the scalar 8-bit loops look up pixel by pixel.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "blit/clip.h"
#include "blit/palette.h"
#include "blit/row_loops.h"

namespace qx {

// Pixels expanded at a time: a run fits on the stack and in the first-level
// cache beside the destination's bytes.
constexpr int kExpandPixels = 256;

// Rectangles under this many pixels keep the scalar 8-bit loops: the
// expansion's set-up does not pay for itself there.
constexpr int64_t kExpandMinPixels = 1024;

// A run of up to kExpandPixels pixels, with the byte the last 4-byte store
// writes past its last pixel.
struct ExpandedRun {
  BYTE bytes[3 * kExpandPixels + 1];
};

// Each index's pixel as one 4-byte store of its Palette entry.
inline void Expand(const Palette& palette, const BYTE* indices, int n, ExpandedRun* run) {
  BYTE* out = run->bytes;
  for (int i = 0; i < n; ++i, out += 3) memcpy(out, palette.bgr[indices[i]], 4);
}

}  // namespace qx

namespace qx {

// The rows of a call in runs of at most kExpandPixels pixels: run(r, x, n)
// for n pixels from column x of row r, except for a row that whole(r) draws
// itself (one whose bytes share memory with the destination's, which keeps
// the scalar loop's order).
template <class Whole, class Run>
void InRuns(int width, int rows, Whole whole, Run run) {
  for (int r = 0; r < rows; ++r) {
    if (whole(r)) continue;
    for (int x = 0; x < width; x += kExpandPixels)
      run(r, x, width - x < kExpandPixels ? width - x : kExpandPixels);
  }
}

// Calls row(r, x, n, maskBytes, maskStep) for runs of the rectangle's rows:
// n pixels from column x of row r, with the run's tripled mask bytes and step
// 3. A row whose mask bytes share memory with the destination's row is passed
// whole with its own bytes and step 1, so its loop keeps its order.
template <class Row>
void TripledMaskRows(const BYTE* dst, int dstStride, const BYTE* mask, int maskStride, int width,
                     int height, Row row) {
  ExpandedRun run;
  InRuns(
      width, height,
      [&](int r) {
        const BYTE* m = mask + r * maskStride;
        if (!RowsShareMemory(dst + r * dstStride, m, width)) return false;
        row(r, 0, width, m, 1);
        return true;
      },
      [&](int r, int x, int n) {
        const BYTE* m = mask + r * maskStride + x;
        for (int i = 0; i < n; ++i)
          run.bytes[3 * i] = run.bytes[3 * i + 1] = run.bytes[3 * i + 2] = m[i];
        row(r, x, n, run.bytes, 3);
      });
}

}  // namespace qx
