// The row loops of the copies, blends and mask transitions, one table per
// instruction set (the list is in row_tables.h). Every table holds one entry
// per operation and path: the MMX-path entry gives exactly the bytes of the
// MMX loop, the plain-path entry exactly those of the plain loop, whichever
// instructions run them. The table is chosen once at process attach; an
// export picks its path by the MMX switch on every call, as before.
#pragma once
#include <stdint.h>

#include "qx_utility.h"

namespace qx {

using CopyRowsFn = void (*)(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                            int srcStride);
using BlendRowsFn = void (*)(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                             int dstStride, int firstStride, int secondStride, int alpha);
// alpha is the colour's share, 0..256.
using FillRowsFn = void (*)(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour);
// Saturating add of value (0..255) to bytesPerRow bytes of each row.
using AddRowsFn = void (*)(BYTE* row, int bytesPerRow, int rows, int stride, unsigned value);
using MaskAlphaRowsFn = void (*)(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                                 int dstStride, int srcStride, int maskStride, int level);
using MaskTimeRowsFn = void (*)(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask,
                                int width, int rows, int dstStride, int startStride, int endStride,
                                int maskStride, int time);

// The plain mask loops weigh a pixel by the first byte of its mask pixel,
// stepped maskStep bytes (1 or 3) a pixel; 24-bit sources only.
using MaskAlphaPlainFn = void (*)(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                                  int dstStride, int srcStride, int maskStride, int maskStep,
                                  int level);
using MaskTimePlainFn = void (*)(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask,
                                 int width, int rows, int dstStride, int startStride, int endStride,
                                 int maskStride, int maskStep, int time);

// Key-mask wipes of a 24-bit source: a pixel whose mask byte (stepped
// maskStep bytes) lies in low..high shows the source, copied at level 256,
// else mixed by the level.
using MaskKeyRowsFn = void (*)(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                               int dstStride, int srcStride, int maskStride, int maskStep, int low,
                               int high, int level);
// Colour keys of a 24-bit source: a pixel that is not black is copied at
// alpha 256, else mixed by alpha.
using ColorKeyRowsFn = void (*)(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                                int srcStride, int alpha);

// Area-weighted scaling of a whole rectangle, entered at its bottom rows.
using BilinearRowsFn = void (*)(BYTE* dstRow, int dstStride, int width, int height,
                                const BYTE* srcBottom, int srcStride, int srcWidth, int srcHeight);

// Hue and saturation revision of a rectangle in place, in double precision.
using ReviseHsbFn = void (*)(BYTE* bottom, int width, int height, int stride, double hue,
                             double saturation, bool absolute);

// An entry named ...MmxPath is the one an export takes when the MMX path is
// allowed (MmxPathAllowed), ...PlainPath the one it takes otherwise; each
// table runs them with whatever instructions it has.
struct RowLoops {
  CopyRowsFn copyRows;  // the MMX path's copy (FastBlt, whole-image blends)
  BlendRowsFn blendMmxPath, blendPlainPath;
  FillRowsFn fillMmxPath, fillPlainPath;
  AddRowsFn addRows;  // AddColorValue has one path
  MaskAlphaRowsFn maskAlphaMmxPath;
  MaskAlphaPlainFn maskAlphaPlainPath;
  MaskTimeRowsFn maskTimeMmxPath;
  MaskTimePlainFn maskTimePlainPath;
  MaskKeyRowsFn maskKeyRows;  // one path each
  ColorKeyRowsFn colorKeyRows;
  BilinearRowsFn bilinearRows;
  ReviseHsbFn reviseHsb;
};

// The table in use. Until a table is chosen it is the MMX table, which runs
// on every processor this library supports.
extern const RowLoops* rowLoops;

// ---- The loops of the MMX table ------------------------------------------

void CopyRowsMmx(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride);
void BlendRowsMmx(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                  int dstStride, int firstStride, int secondStride, int alpha);
void BlendRowsPlain(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                    int dstStride, int firstStride, int secondStride, int alpha);
void FillRowsMmx(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour);
void FillRowsPlain(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour);
void AddRowsPlain(BYTE* row, int bytesPerRow, int rows, int stride, unsigned value);
void MaskAlphaRowsMmx(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                      int dstStride, int srcStride, int maskStride, int level);
void MaskAlphaRowsPlain(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                        int dstStride, int srcStride, int maskStride, int maskStep, int level);
void MaskTimeRowsPlain(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                       int rows, int dstStride, int startStride, int endStride, int maskStride,
                       int maskStep, int time);
void MaskKeyRowsPlain(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                      int dstStride, int srcStride, int maskStride, int maskStep, int low, int high,
                      int level);
void ColorKeyRowsPlain(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                       int srcStride, int alpha);
void BilinearRowsPlain(BYTE* dstRow, int dstStride, int width, int height, const BYTE* srcBottom,
                       int srcStride, int srcWidth, int srcHeight);
// The same bytes with per-call column footprints, 32-bit sums and one
// reciprocal a pixel; plain C, shared by the vector tables.
void BilinearRowsTabled(BYTE* dstRow, int dstStride, int width, int height, const BYTE* srcBottom,
                        int srcStride, int srcWidth, int srcHeight);
void ReviseRowsX87(BYTE* bottom, int width, int height, int stride, double hue, double saturation,
                   bool absolute);
void ReviseRowsSse2(BYTE* bottom, int width, int height, int stride, double hue, double saturation,
                    bool absolute);
void ReviseRowsAvx2(BYTE* bottom, int width, int height, int stride, double hue, double saturation,
                    bool absolute);
void MaskTimeRowsMmx(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                     int rows, int dstStride, int startStride, int endStride, int maskStride,
                     int time);

// A loop that reads `span` bytes of a source before it writes the same span
// of its destination gives the bytes of a loop that goes byte by byte, unless
// the destination lies 1 to span - 1 bytes after the source in the same
// memory: then a byte by byte loop reads what it has just written. Vector
// loops hand such a row to the loop of their path, which keeps its own order.
static inline bool RowsApart(const void* dst, const void* src, uintptr_t span) {
  const uintptr_t ahead = reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src);
  return ahead == 0 || ahead >= span;
}

// Whether a destination row's 3 x width bytes share memory with a row of one
// byte a pixel read `step` bytes apart (an 8-bit source or mask, or the first
// bytes of a 24-bit mask): such a row keeps the scalar loop's pixel-by-pixel
// order.
static inline bool RowsShareMemory(const void* dst, const void* bytes, int width, int step = 1) {
  const uintptr_t d = reinterpret_cast<uintptr_t>(dst), b = reinterpret_cast<uintptr_t>(bytes);
  return d < b + static_cast<uintptr_t>(step) * (width - 1) + 1 &&
         b < d + 3 * static_cast<uintptr_t>(width);
}

}  // namespace qx
