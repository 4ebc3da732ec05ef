// The row loops of the vector tables, written once over a small set of vector
// operations (VectorOps) that rows_sse2.cpp and rows_avx2.cpp supply with 16-
// and 32-byte registers. Included only by those files: everything here has
// internal linkage, so no function built for one instruction set can stand in
// for the same function of another.
//
// The blends, fills and transitions work a row as one stream of 3 x width
// bytes: every byte of the MMX loops is a + ((b - a) * w >> 8) on 16-bit lanes
// with the weight of that byte alone, and for every weight that is MixByte, so
// the stream gives the bytes of both paths. A row whose destination lies just
// after a source in the same memory goes to the loop of its path (RowsApart).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <tuple>
#include <type_traits>

#include "blit/mix_byte.h"
#include "blit/row_loops.h"
#include "blit/row_tables.h"

namespace qx {
namespace {

// The plain loops read a pixel's mask byte and then write its bytes, one pixel
// after another: a step of 16 pixels gives their bytes when the sources lie
// apart from the destination (RowsApart) and the mask bytes of the row do not
// share memory with the destination's (RowsShareMemory).
// The skeleton of the per-pixel loops (the plain mask transitions, the key
// masks and the colour keys of rows_sse2.cpp and rows_avx2.cpp): a row that
// `apart()` allows takes `big(x)` for each 32 pixels from pixel x, `step(x)`
// for 16 more where they remain, and then `rest(x, 1)`, the scalar loop of
// its path for one row from pixel x, for the last 0 to 15 pixels; any other
// row goes to `rest(0, 1)` whole. A call of rows under 16 pixels goes to
// `rest(0, rows)` at once. `next()` moves every surface to its next row.
template <class Apart, class Big, class Step, class Rest, class Next>
inline void PixelSteps(int width, int rows, Apart apart, Big big, Step step, Rest rest, Next next) {
  if (width < 16) return rest(0, rows);
  for (int row = 0; row < rows; ++row, next()) {
    int x = 0;
    if (apart()) {
      for (; x + 32 <= width; x += 32) big(x);
      if (x + 16 <= width) step(x), x += 16;
    }
    rest(x, 1);
  }
}

// The rows of the four per-pixel loops around the steps a vector file
// supplies: `big` does 32 pixels and `step` 16 from the row pointers it is
// given (pixel x of each surface). `vectorMask` is false where the file has
// no steps for this mask step; rows whose mask shares memory with the
// destination, or whose sources lie just before it, take the scalar loop.
// A destination, a source and a mask: `plain(d, s, m, width, rows)` is the
// scalar loop of the path.
template <class Big, class Step, class Plain>
inline void SourceMaskPixels(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                             int dstStride, int srcStride, int maskStride, int maskStep,
                             bool vectorMask, Big big, Step step, Plain plain) {
  PixelSteps(
      width, rows,
      [&] {
        return vectorMask && RowsApart(dst, src, 48) &&
               !RowsShareMemory(dst, mask, width, maskStep);
      },
      [&](int x) { big(dst + 3 * x, src + 3 * x, mask + maskStep * x); },
      [&](int x) { step(dst + 3 * x, src + 3 * x, mask + maskStep * x); },
      [&](int x, int n) { plain(dst + 3 * x, src + 3 * x, mask + maskStep * x, width - x, n); },
      [&] { dst += dstStride, src += srcStride, mask += maskStride; });
}

template <class Big, class Step>
inline void MaskAlphaPixels(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                            int dstStride, int srcStride, int maskStride, int maskStep, int level,
                            bool vectorMask, Big big, Step step) {
  SourceMaskPixels(dst, src, mask, width, rows, dstStride, srcStride, maskStride, maskStep,
                   vectorMask, big, step, [=](BYTE* d, const BYTE* s, const BYTE* m, int w, int n) {
                     MaskAlphaRowsPlain(d, s, m, w, n, dstStride, srcStride, maskStride, maskStep,
                                        level);
                   });
}

template <class Big, class Step>
inline void MaskTimePixels(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask,
                           int width, int rows, int dstStride, int startStride, int endStride,
                           int maskStride, int maskStep, int time, bool vectorMask, Big big,
                           Step step) {
  PixelSteps(
      width, rows,
      [&] {
        return vectorMask && RowsApart(dst, start, 48) && RowsApart(dst, end, 48) &&
               !RowsShareMemory(dst, mask, width, maskStep);
      },
      [&](int x) { big(dst + 3 * x, start + 3 * x, end + 3 * x, mask + maskStep * x); },
      [&](int x) { step(dst + 3 * x, start + 3 * x, end + 3 * x, mask + maskStep * x); },
      [&](int x, int n) {
        MaskTimeRowsPlain(dst + 3 * x, start + 3 * x, end + 3 * x, mask + maskStep * x, width - x,
                          n, dstStride, startStride, endStride, maskStride, maskStep, time);
      },
      [&] { dst += dstStride, start += startStride, end += endStride, mask += maskStride; });
}

// Every vector file has key-mask steps for both mask steps.
template <class Big, class Step>
inline void MaskKeyPixels(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                          int dstStride, int srcStride, int maskStride, int maskStep, int low,
                          int high, int level, Big big, Step step) {
  SourceMaskPixels(dst, src, mask, width, rows, dstStride, srcStride, maskStride, maskStep, true,
                   big, step, [=](BYTE* d, const BYTE* s, const BYTE* m, int w, int n) {
                     MaskKeyRowsPlain(d, s, m, w, n, dstStride, srcStride, maskStride, maskStep,
                                      low, high, level);
                   });
}

// A colour-key step reads all the source bytes of its 32 pixels before it
// writes.
template <class Big, class Step>
inline void ColorKeyPixels(BYTE* dst, const BYTE* src, int width, int rows, int dstStride,
                           int srcStride, int alpha, Big big, Step step) {
  PixelSteps(
      width, rows, [&] { return RowsApart(dst, src, 96); },
      [&](int x) { big(dst + 3 * x, src + 3 * x); }, [&](int x) { step(dst + 3 * x, src + 3 * x); },
      [&](int x, int n) {
        ColorKeyRowsPlain(dst + 3 * x, src + 3 * x, width - x, n, dstStride, srcStride, alpha);
      },
      [&] { dst += dstStride, src += srcStride; });
}

// The entry of a per-pixel loop: a call of rows under 16 pixels goes to the
// scalar loop `Scalar` as a tail call, before `Steps` sets up any vector
// register or aligned frame; argument kWidthAt is the width.
template <auto Scalar, auto Steps, size_t kWidthAt, class... A>
void PixelEntry(A... a) {
  if (std::get<kWidthAt>(std::tie(a...)) < 16) return Scalar(a...);
  Steps(a...);
}

// The byte masks that copy whole groups of 4 pixels: entry i of a block of 4
// groups (48 bytes) has the 12 bytes of group g set where bit g of i is.
struct GroupCopyTable {
  alignas(64) BYTE bytes[16][48];
  constexpr GroupCopyTable() : bytes{} {
    for (int i = 0; i < 16; ++i)
      for (int b = 0; b < 48; ++b) bytes[i][b] = (i >> (b / 12)) & 1 ? 0xFF : 0;
  }
};
constexpr GroupCopyTable kGroupCopy;

template <class Ops>
struct VectorRows {
  using V = typename Ops::V;
  static constexpr int kBytes = Ops::kBytes;
  // Rows shorter than a register go to the same loops on the Ops' half-width
  // registers where it names them (Narrower), else to the loop of their path.
  static constexpr bool kNarrower = !std::is_void_v<typename Ops::Narrower>;

  // a + ((b - a) * w >> 8) per byte; wLow weighs the low 8 bytes of each
  // 16-byte lane, wHigh the high 8.
  static V Mix(V a, V b, V wLow, V wHigh) {
    const V zero = Ops::Zero();
    const V low =
        Ops::Srl8(Ops::Mul16(Ops::Sub16(Ops::UnpackLo8(b, zero), Ops::UnpackLo8(a, zero)), wLow));
    const V high =
        Ops::Srl8(Ops::Mul16(Ops::Sub16(Ops::UnpackHi8(b, zero), Ops::UnpackHi8(a, zero)), wHigh));
    return Ops::Add8(a, Ops::PackUs16(low, high));
  }

  // The low byte of a + ((b - a) * w >> 8) (MixByte) on the even and the odd
  // bytes of each word in place, weighed by the words wEven and wOdd: masks
  // and shifts, no unpack or pack, which all share one port.
  static V MixSplit(V a, V b, V wEven, V wOdd) {
    const V even = Ops::Set16(0x00FF);
    const V low = Ops::Srl8(Ops::Mul16(Ops::Sub16(Ops::And(b, even), Ops::And(a, even)), wEven));
    const V high = Ops::AndNot(even, Ops::Mul16(Ops::Sub16(Ops::Srl8(b), Ops::Srl8(a)), wOdd));
    return Ops::Add8(a, Ops::Or(low, high));
  }

  // The same for weights of 0..255 given as bytes.
  static V MixBytes(V a, V b, V w) {
    return MixSplit(a, b, Ops::And(w, Ops::Set16(0x00FF)), Ops::Srl8(w));
  }

  // One row of n >= kBytes bytes, a register a step: window(i) gives bytes
  // i .. i + kBytes - 1 of the result from the row's inputs. The last window
  // is taken at n - kBytes, worked out before the row is written and stored
  // after it, so no row has a scalar tail; the bytes written twice get the
  // same value both times because every window reads inputs the row has not
  // yet written. That holds when each source is the destination itself or
  // does not lie 1 to n - 1 bytes before it (RowsApart with span n).
  template <class Window>
  static void Stream(BYTE* dst, int n, Window window) {
    const V last = window(n - kBytes);
    for (int i = 0; i < n - kBytes; i += kBytes) Ops::Store(dst + i, window(i));
    Ops::Store(dst + n - kBytes, last);
  }

  // Copies, blends, fills, offsets and timed masks give each byte from the
  // bytes at its own position alone, so they are streams. A call of rows
  // shorter than a register, and the rare rows a source overlaps from just
  // before, take the loop of their path. Each entry hands such a call on
  // before any vector register is set up (a tail call, no aligned frame):
  // the vector body (...Long) is kept out of line.
  static void Copy(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride) {
    if (3 * width < kBytes) {
      if constexpr (kNarrower)
        return VectorRows<typename Ops::Narrower>::Copy(dst, src, width, rows, dstStride,
                                                        srcStride);
      return CopyRowsMmx(dst, src, width, rows, dstStride, srcStride);
    }
    CopyLong(dst, src, width, rows, dstStride, srcStride);
  }
  [[gnu::noinline]] static void CopyLong(BYTE* dst, const BYTE* src, int width, int rows,
                                         int dstStride, int srcStride) {
    const int n = 3 * width;
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride) {
      if (!RowsApart(dst, src, n)) {
        CopyRowsMmx(dst, src, width, 1, 0, 0);
        continue;
      }
      Stream(dst, n, [src](int i) { return Ops::Load(src + i); });
    }
  }

  template <BlendRowsFn Fallback>
  static void Blend(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                    int dstStride, int firstStride, int secondStride, int alpha) {
    if (3 * width < kBytes) {
      if constexpr (kNarrower)
        return VectorRows<typename Ops::Narrower>::template Blend<Fallback>(
            dst, first, second, width, rows, dstStride, firstStride, secondStride, alpha);
      return Fallback(dst, first, second, width, rows, dstStride, firstStride, secondStride, alpha);
    }
    BlendLong<Fallback>(dst, first, second, width, rows, dstStride, firstStride, secondStride,
                        alpha);
  }
  template <BlendRowsFn Fallback>
  [[gnu::noinline]] static void BlendLong(BYTE* dst, const BYTE* first, const BYTE* second,
                                          int width, int rows, int dstStride, int firstStride,
                                          int secondStride, int alpha) {
    const int n = 3 * width;
    const V w = Ops::Set16(static_cast<short>(alpha));
    for (int row = 0; row < rows;
         ++row, dst += dstStride, first += firstStride, second += secondStride) {
      if (!RowsApart(dst, first, n) || !RowsApart(dst, second, n)) {
        Fallback(dst, first, second, width, 1, 0, 0, 0, alpha);
        continue;
      }
      Stream(dst, n, [=](int i) { return Mix(Ops::Load(first + i), Ops::Load(second + i), w, w); });
    }
  }

  // The colour's bytes from a row's start: three registers cover 3 x kBytes
  // bytes, and the last window of a row starts at phase (n - kBytes) % 3.
  template <FillRowsFn Fallback>
  static void Fill(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour) {
    if (3 * width < kBytes) {
      if constexpr (kNarrower)
        return VectorRows<typename Ops::Narrower>::template Fill<Fallback>(dst, width, rows, stride,
                                                                           alpha, colour);
      return Fallback(dst, width, rows, stride, alpha, colour);
    }
    FillLong(dst, width, rows, stride, alpha, colour);
  }
  [[gnu::noinline]] static void FillLong(BYTE* dst, int width, int rows, int stride, int alpha,
                                         COLORREF colour) {
    const int n = 3 * width;
    BYTE pattern[3 * kBytes];
    for (int i = 0; i < 3 * kBytes; i += 3) {
      pattern[i] = static_cast<BYTE>(colour >> 16);
      pattern[i + 1] = static_cast<BYTE>(colour >> 8);
      pattern[i + 2] = static_cast<BYTE>(colour);
    }
    const V c[3] = {Ops::Load(pattern), Ops::Load(pattern + kBytes),
                    Ops::Load(pattern + 2 * kBytes)};
    const V cLast = Ops::Load(pattern + (n - kBytes) % 3);
    const V w = Ops::Set16(static_cast<short>(alpha));
    for (int row = 0; row < rows; ++row, dst += stride) {
      const V last = Mix(Ops::Load(dst + n - kBytes), cLast, w, w);
      int i = 0;
      for (; i + 3 * kBytes <= n - kBytes; i += 3 * kBytes)
        for (int k = 0; k < 3; ++k) {
          BYTE* d = dst + i + k * kBytes;
          Ops::Store(d, Mix(Ops::Load(d), c[k], w, w));
        }
      for (int k = 0; i < n - kBytes; i += kBytes, ++k)
        Ops::Store(dst + i, Mix(Ops::Load(dst + i), c[k], w, w));
      Ops::Store(dst + n - kBytes, last);
    }
  }

  static void Add(BYTE* row, int bytesPerRow, int rows, int stride, unsigned value) {
    if (bytesPerRow < kBytes) {
      if constexpr (kNarrower)
        return VectorRows<typename Ops::Narrower>::Add(row, bytesPerRow, rows, stride, value);
      return AddRowsPlain(row, bytesPerRow, rows, stride, value);
    }
    AddLong(row, bytesPerRow, rows, stride, value);
  }
  [[gnu::noinline]] static void AddLong(BYTE* row, int bytesPerRow, int rows, int stride,
                                        unsigned value) {
    const V v = Ops::Set8(static_cast<char>(value));
    for (int r = 0; r < rows; ++r, row += stride)
      Stream(row, bytesPerRow, [=](int i) { return Ops::AddSatU8(Ops::Load(row + i), v); });
  }

  // The weight of each byte: clamp(time - mask byte, 0, 255) with the
  // subtraction saturated to 16 bits, as the MMX loop takes it. On bytes that
  // is sat(a - sat(m - b)) for two constants of the call: a = t, b = 0 for t
  // in 0..255 (a = 0 below), a = 255, b = min(t - 255, 255) above.
  static void MaskTime(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                       int rows, int dstStride, int startStride, int endStride, int maskStride,
                       int time) {
    if (3 * width < kBytes) {
      if constexpr (kNarrower)
        return VectorRows<typename Ops::Narrower>::MaskTime(dst, start, end, mask, width, rows,
                                                            dstStride, startStride, endStride,
                                                            maskStride, time);
      return MaskTimeRowsMmx(dst, start, end, mask, width, rows, dstStride, startStride, endStride,
                             maskStride, time);
    }
    MaskTimeLong(dst, start, end, mask, width, rows, dstStride, startStride, endStride, maskStride,
                 time);
  }
  [[gnu::noinline]] static void MaskTimeLong(BYTE* dst, const BYTE* start, const BYTE* end,
                                             const BYTE* mask, int width, int rows, int dstStride,
                                             int startStride, int endStride, int maskStride,
                                             int time) {
    const int n = 3 * width;
    const int t = static_cast<short>(time < -32768 ? -32768 : time);
    const int a = t < 0 ? 0 : t > 255 ? 255 : t, b = t < 255 ? 0 : t > 510 ? 255 : t - 255;
    const V as = Ops::Set8(static_cast<char>(a)), bs = Ops::Set8(static_cast<char>(b));
    for (int row = 0; row < rows;
         ++row, dst += dstStride, start += startStride, end += endStride, mask += maskStride) {
      if (!RowsApart(dst, start, n) || !RowsApart(dst, end, n) || !RowsApart(dst, mask, n)) {
        MaskTimeRowsMmx(dst, start, end, mask, width, 1, 0, 0, 0, 0, time);
        continue;
      }
      Stream(dst, n, [=](int i) {
        const V w = Ops::SubSatU8(as, Ops::SubSatU8(Ops::Load(mask + i), bs));
        return MixBytes(Ops::Load(start + i), Ops::Load(end + i), w);
      });
    }
  }

  // Register k of a run of 3 x kBytes bytes from the blocks of kGroupCopy
  // that cover it, 48 bytes each.
  static V GroupCopyMask(const BYTE* const* blocks, int k) {
    if constexpr (kBytes == 16) {
      return Ops::Load(blocks[0] + 16 * k);
    } else {
      return k == 0   ? Ops::Load(blocks[0])
             : k == 1 ? Ops::Join(blocks[0] + 32, blocks[1])
                      : Ops::Load(blocks[1] + 16);
    }
  }

  // Every byte mixes by its mask byte, scaled to m * level >> 8 below levels
  // 255 and 256: a stream. At those levels (Full) a group of 4 pixels (12
  // bytes, counted from the row's start) whose mask is all 255 copies the
  // source; a register run of 3 x kBytes bytes holds whole groups, and the
  // row's last groups go to the MMX loop, which keeps the same groups.
  template <bool Full>
  [[gnu::noinline]] static void MaskAlpha(BYTE* dst, const BYTE* src, const BYTE* mask, int width,
                                          int rows, int dstStride, int srcStride, int maskStride,
                                          int level) {
    constexpr int kRun = 3 * kBytes, kGroups = kRun / 12;
    const int n = 3 * width;
    const V levels = Ops::Set16(static_cast<short>(level));
    const V zero = Ops::Zero();
    auto weight = [levels](V words) { return Full ? words : Ops::Srl8(Ops::Mul16(words, levels)); };
    auto mix = [=](BYTE* d, const BYTE* s, V m) {
      return Mix(Ops::Load(d), Ops::Load(s), weight(Ops::UnpackLo8(m, zero)),
                 weight(Ops::UnpackHi8(m, zero)));
    };
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride, mask += maskStride) {
      if (!RowsApart(dst, src, n) || !RowsApart(dst, mask, n)) {
        MaskAlphaRowsMmx(dst, src, mask, width, 1, 0, 0, 0, level);
        continue;
      }
      if (!Full) {
        Stream(dst, n, [=](int i) { return mix(dst + i, src + i, Ops::Load(mask + i)); });
        continue;
      }
      int i = 0;
      for (; i + kRun <= n; i += kRun) {
        const V m[3] = {Ops::Load(mask + i), Ops::Load(mask + i + kBytes),
                        Ops::Load(mask + i + 2 * kBytes)};
        // Words of the run that are all 255, then groups (3 words each) that
        // are: bit 3g of `all`. Each block of 4 groups indexes kGroupCopy; no
        // branch on the mask's values.
        constexpr int kWords = kBytes / 4;
        const unsigned words = Ops::AllOnesWords(m[0]) | Ops::AllOnesWords(m[1]) << kWords |
                               Ops::AllOnesWords(m[2]) << 2 * kWords;
        const unsigned all = words & words >> 1 & words >> 2;
        const BYTE* blocks[kGroups / 4];
        for (int b = 0; b < kGroups / 4; ++b) {
          const unsigned x = all >> 12 * b;
          blocks[b] = kGroupCopy.bytes[(x & 1) | (x >> 2 & 2) | (x >> 4 & 4) | (x >> 6 & 8)];
        }
        for (int k = 0; k < 3; ++k) {
          BYTE* d = dst + i + k * kBytes;
          const BYTE* s = src + i + k * kBytes;
          Ops::Store(d, Ops::Select(GroupCopyMask(blocks, k), Ops::Load(s), mix(d, s, m[k])));
        }
      }
      if (i < n) MaskAlphaRowsMmx(dst + i, src + i, mask + i, (n - i) / 3, 1, 0, 0, 0, level);
    }
  }

  static void MaskAlphaRows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                            int dstStride, int srcStride, int maskStride, int level) {
    const bool full = level == 256 || level == 255;
    if (3 * width < (full ? 3 * kBytes : kBytes)) {
      if constexpr (kNarrower)
        return VectorRows<typename Ops::Narrower>::MaskAlphaRows(
            dst, src, mask, width, rows, dstStride, srcStride, maskStride, level);
      return MaskAlphaRowsMmx(dst, src, mask, width, rows, dstStride, srcStride, maskStride, level);
    }
    if (full)
      MaskAlpha<true>(dst, src, mask, width, rows, dstStride, srcStride, maskStride, level);
    else
      MaskAlpha<false>(dst, src, mask, width, rows, dstStride, srcStride, maskStride, level);
  }

  // The loops written here, which every vector table brings; a table adds
  // its own and leaves the rest to the table below it (row_tables.h).
  static constexpr RowLoops Table() {
    RowLoops t = {};
    t.copyRows = &Copy;
    t.blendMmxPath = &Blend<&BlendRowsMmx>;
    t.blendPlainPath = &Blend<&BlendRowsPlain>;
    t.fillMmxPath = &Fill<&FillRowsMmx>;
    t.fillPlainPath = &Fill<&FillRowsPlain>;
    t.addRows = &Add;
    t.maskAlphaMmxPath = &MaskAlphaRows;
    t.maskTimeMmxPath = &MaskTime;
    return t;
  }
};

}  // namespace
}  // namespace qx
