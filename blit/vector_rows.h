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
#include <stdint.h>

#include "blit/mix_byte.h"
#include "blit/row_loops.h"
#include "blit/row_tables.h"

namespace qx {
namespace {

// The plain loops read a pixel's mask byte and then write its bytes, one pixel
// after another: a step of 16 pixels gives their bytes when the sources lie
// apart from the destination (RowsApart) and the mask bytes of the row do not
// share memory with the destination's.
inline bool MaskApart(const BYTE* dst, const BYTE* mask, int width, int maskStep) {
  const uintptr_t d = reinterpret_cast<uintptr_t>(dst), m = reinterpret_cast<uintptr_t>(mask);
  return m + static_cast<uintptr_t>(maskStep) * (width - 1) + 1 <= d ||
         d + 3 * static_cast<uintptr_t>(width) <= m;
}

// The skeleton of the per-pixel loops (the plain mask transitions, the key
// masks and the colour keys of rows_sse2.cpp and rows_avx2.cpp): a row that
// `apart()` allows takes `step(x)` for each 16 pixels from pixel x and then
// `rest(x)`, the scalar loop of its path for one row from pixel x, for the
// last 0 to 15 pixels; any other row goes to `rest(0)` whole. `next()` moves
// every surface to its next row.
template <class Apart, class Step, class Rest, class Next>
inline void PixelSteps(int width, int rows, Apart apart, Step step, Rest rest, Next next) {
  for (int row = 0; row < rows; ++row, next()) {
    int x = 0;
    if (apart())
      for (; x + 16 <= width; x += 16) step(x);
    rest(x);
  }
}

template <class Ops>
struct VectorRows {
  using V = typename Ops::V;
  static constexpr int kBytes = Ops::kBytes;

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

  static void Copy(BYTE* dst, const BYTE* src, int width, int rows, int dstStride, int srcStride) {
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride) {
      if (!RowsApart(dst, src, kBytes)) {
        CopyRowsMmx(dst, src, width, 1, 0, 0);
        continue;
      }
      const int n = 3 * width;
      int i = 0;
      for (; i + kBytes <= n; i += kBytes) Ops::Store(dst + i, Ops::Load(src + i));
      for (; i + 4 <= n; i += 4) {
        uint32_t v;
        __builtin_memcpy(&v, src + i, 4);
        __builtin_memcpy(dst + i, &v, 4);
      }
      for (; i < n; ++i) dst[i] = src[i];
    }
  }

  template <BlendRowsFn Fallback>
  static void Blend(BYTE* dst, const BYTE* first, const BYTE* second, int width, int rows,
                    int dstStride, int firstStride, int secondStride, int alpha) {
    const V w = Ops::Set16(static_cast<short>(alpha));
    for (int row = 0; row < rows;
         ++row, dst += dstStride, first += firstStride, second += secondStride) {
      if (!RowsApart(dst, first, kBytes) || !RowsApart(dst, second, kBytes)) {
        Fallback(dst, first, second, width, 1, 0, 0, 0, alpha);
        continue;
      }
      const int n = 3 * width;
      int i = 0;
      for (; i + kBytes <= n; i += kBytes)
        Ops::Store(dst + i, Mix(Ops::Load(first + i), Ops::Load(second + i), w, w));
      for (; i < n; ++i) dst[i] = MixByte(first[i], second[i], alpha);
    }
  }

  // Three registers of the colour's bytes cover 3 x kBytes bytes of a row.
  static void Fill(BYTE* dst, int width, int rows, int stride, int alpha, COLORREF colour) {
    const BYTE bgr[3] = {static_cast<BYTE>(colour >> 16), static_cast<BYTE>(colour >> 8),
                         static_cast<BYTE>(colour)};
    BYTE pattern[3 * kBytes];
    for (int i = 0; i < 3 * kBytes; ++i) pattern[i] = bgr[i % 3];
    const V c0 = Ops::Load(pattern), c1 = Ops::Load(pattern + kBytes),
            c2 = Ops::Load(pattern + 2 * kBytes);
    const V w = Ops::Set16(static_cast<short>(alpha));
    for (int row = 0; row < rows; ++row, dst += stride) {
      const int n = 3 * width;
      int i = 0;
      for (; i + 3 * kBytes <= n; i += 3 * kBytes) {
        BYTE* d = dst + i;
        Ops::Store(d, Mix(Ops::Load(d), c0, w, w));
        Ops::Store(d + kBytes, Mix(Ops::Load(d + kBytes), c1, w, w));
        Ops::Store(d + 2 * kBytes, Mix(Ops::Load(d + 2 * kBytes), c2, w, w));
      }
      for (; i < n; ++i) dst[i] = MixByte(dst[i], bgr[i % 3], alpha);
    }
  }

  static void Add(BYTE* row, int bytesPerRow, int rows, int stride, unsigned value) {
    const V v = Ops::Set8(static_cast<char>(value));
    for (int r = 0; r < rows; ++r, row += stride) {
      int i = 0;
      for (; i + kBytes <= bytesPerRow; i += kBytes)
        Ops::Store(row + i, Ops::AddSatU8(Ops::Load(row + i), v));
      for (; i < bytesPerRow; ++i) {
        const unsigned sum = row[i] + value;
        row[i] = static_cast<BYTE>(sum > 255 ? 255 : sum);
      }
    }
  }

  // The weight of each byte: clamp(time - mask byte, 0, 255) with the
  // subtraction saturated to 16 bits, as the MMX loop takes it.
  static void MaskTime(BYTE* dst, const BYTE* start, const BYTE* end, const BYTE* mask, int width,
                       int rows, int dstStride, int startStride, int endStride, int maskStride,
                       int time) {
    const int t = time < -32768 ? -32768 : time;
    const V times = Ops::Set16(static_cast<short>(t));
    const V zero = Ops::Zero(), top = Ops::Set16(255);
    for (int row = 0; row < rows;
         ++row, dst += dstStride, start += startStride, end += endStride, mask += maskStride) {
      if (!RowsApart(dst, start, kBytes) || !RowsApart(dst, end, kBytes) ||
          !RowsApart(dst, mask, kBytes)) {
        MaskTimeRowsMmx(dst, start, end, mask, width, 1, 0, 0, 0, 0, time);
        continue;
      }
      const int n = 3 * width;
      int i = 0;
      for (; i + kBytes <= n; i += kBytes) {
        const V m = Ops::Load(mask + i);
        const V wLow =
            Ops::Min16(Ops::Max16(Ops::SubSat16(times, Ops::UnpackLo8(m, zero)), zero), top);
        const V wHigh =
            Ops::Min16(Ops::Max16(Ops::SubSat16(times, Ops::UnpackHi8(m, zero)), zero), top);
        Ops::Store(dst + i, Mix(Ops::Load(start + i), Ops::Load(end + i), wLow, wHigh));
      }
      for (; i < n; ++i) {
        const int k = t - mask[i];
        dst[i] = MixByte(start[i], end[i], k < 0 ? 0 : k > 255 ? 255 : k);
      }
    }
  }

  // Groups of 4 pixels (12 bytes, counted from the row's start) whose mask is
  // all 255 copy the source at levels 255 and 256 (Full); every other byte
  // mixes by its mask byte, scaled to m * level >> 8 below those levels. A
  // register run of 3 x kBytes bytes holds whole groups.
  template <bool Full>
  static void MaskAlpha(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                        int dstStride, int srcStride, int maskStride, int level) {
    constexpr int kRun = 3 * kBytes, kGroups = kRun / 12;
    const V levels = Ops::Set16(static_cast<short>(level));
    const V zero = Ops::Zero();
    auto weight = [levels](V words) { return Full ? words : Ops::Srl8(Ops::Mul16(words, levels)); };
    auto byteWeight = [level](int m) { return Full ? m : (m * level) >> 8; };
    for (int row = 0; row < rows; ++row, dst += dstStride, src += srcStride, mask += maskStride) {
      if (!RowsApart(dst, src, kRun) || !RowsApart(dst, mask, kRun)) {
        MaskAlphaRowsMmx(dst, src, mask, width, 1, 0, 0, 0, level);
        continue;
      }
      const int n = 3 * width;
      int i = 0;
      for (; i + kRun <= n; i += kRun) {
        const V m[3] = {Ops::Load(mask + i), Ops::Load(mask + i + kBytes),
                        Ops::Load(mask + i + 2 * kBytes)};
        if (Ops::AllZero(Ops::Or(Ops::Or(m[0], m[1]), m[2]))) continue;
        V copy[3] = {zero, zero, zero};
        if (Full) {
          uint32_t flags[kRun / 4];
          for (int g = 0; g < kGroups; ++g) {
            uint32_t w[3];
            __builtin_memcpy(w, mask + i + 12 * g, 12);
            const uint32_t all = (w[0] & w[1] & w[2]) == ~uint32_t{0} ? ~uint32_t{0} : 0;
            flags[3 * g] = flags[3 * g + 1] = flags[3 * g + 2] = all;
          }
          for (int k = 0; k < 3; ++k)
            copy[k] = Ops::Load(reinterpret_cast<const BYTE*>(flags) + k * kBytes);
        }
        for (int k = 0; k < 3; ++k) {
          BYTE* d = dst + i + k * kBytes;
          const V s = Ops::Load(src + i + k * kBytes);
          const V mixed = Mix(Ops::Load(d), s, weight(Ops::UnpackLo8(m[k], zero)),
                              weight(Ops::UnpackHi8(m[k], zero)));
          Ops::Store(d, Full ? Ops::Select(copy[k], s, mixed) : mixed);
        }
      }
      for (; i + 12 <= n; i += 12) {
        uint32_t w[3];
        __builtin_memcpy(w, mask + i, 12);
        if ((w[0] | w[1] | w[2]) == 0) continue;
        const bool copy = Full && (w[0] & w[1] & w[2]) == ~uint32_t{0};
        for (int k = i; k < i + 12; ++k)
          dst[k] = copy ? src[k] : MixByte(dst[k], src[k], byteWeight(mask[k]));
      }
      for (; i < n; ++i) dst[i] = MixByte(dst[i], src[i], byteWeight(mask[i]));
    }
  }

  static void MaskAlphaRows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                            int dstStride, int srcStride, int maskStride, int level) {
    if (level == 256 || level == 255)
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
    t.fillMmxPath = &Fill;
    t.fillPlainPath = &Fill;
    t.addRows = &Add;
    t.maskAlphaMmxPath = &MaskAlphaRows;
    t.maskTimeMmxPath = &MaskTime;
    return t;
  }
};

}  // namespace
}  // namespace qx
