// Hard-edged mask wipes. Each pixel either shows the source or keeps the
// destination, decided by its mask byte: above a key (MaskKeyBlt,
// MaskKeyBlt2) or below a time (MaskTimeKeyBlt). MaskKeyBlt2 can blend the
// shown pixels at one level. 24-bit sources go to the table's key-mask loop;
// 8-bit sources are looked up pixel by pixel here.
#include <stdint.h>

#include "blit/blit_frame.h"
#include "blit/clip.h"
#include "blit/mix_byte.h"
#include "blit/row_loops.h"

namespace {

// Shown where the mask byte is above the key's low byte.
struct AboveKey {
  BYTE key;
  bool operator()(BYTE m) const { return m > key; }
  // The bytes shown, as low..high; false when none is.
  bool Range(int* low, int* high) const {
    *low = key + 1;
    *high = 255;
    return key < 255;
  }
};

// Shown where the time is above the mask byte, as signed 32-bit values.
struct BelowTime {
  int time;
  bool operator()(BYTE m) const { return time > static_cast<int>(m); }
  bool Range(int* low, int* high) const {
    if (time <= 0) return false;
    *low = 0;
    *high = time > 255 ? 255 : time - 1;
    return true;
  }
};

// One shown pixel: copied at level 256, else d + floor((s - d) * level / 256).
inline void Show(BYTE* d, const BYTE* s, int level) {
  if (level >= 256) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    return;
  }
  for (int c = 0; c < 3; ++c) d[c] = qx::MixByte(d[c], s[c], level);
}

// Shown where the mask byte lies in low..high.
struct InRange {
  int low, high;
  bool operator()(BYTE m) const { return m >= low && m <= high; }
};

template <int kSourceBits, class Shown>
void KeyRows(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int height,
             const qx::SurfaceView& d, const qx::SurfaceView& s, const qx::SurfaceView& m,
             int maskStep, int level, Shown shown) {
  for (int row = 0; row < height; ++row) {
    BYTE* dp = dst;
    const BYTE* sp = src;
    const BYTE* mp = mask;
    for (int col = 0; col < width; ++col) {
      if (shown(*mp)) {
        if (kSourceBits == 24) {
          Show(dp, sp, level);
        } else if (*sp < s.colorCount) {
          // An index past the colour table has no colour: the destination stays.
          const RGBQUAD& entry = s.colors[*sp];
          const BYTE colour[3] = {entry.rgbBlue, entry.rgbGreen, entry.rgbRed};
          Show(dp, colour, level);
        }
      }
      dp += 3;
      sp += kSourceBits / 8;
      mp += maskStep;
    }
    dst += d.stride;
    src += s.stride;
    mask += m.stride;
  }
}

template <class Shown>
void MaskKeyFrame(DibSurface* dst, int x, int y, int width, int height, DibSurface* src, int srcX,
                  int srcY, DibSurface* mask, int maskX, int maskY, int level, Shown shown) {
  qx::BlitFrame<3> f;
  if (!qx::OpenBlit(&f, width, height, {{dst, x, y}, {src, srcX, srcY}, {mask, maskX, maskY}},
                    qx::MaskEntry{2}))
    return;
  const qx::SurfaceView &d = f.view[0], &s = f.view[1], &m = f.view[2];
  // An 8-bit mask is one byte a pixel; any other is read 3 bytes a pixel.
  const int maskStep = qx::MaskStep(m);
  width = f.width;
  height = f.height;
  BYTE* dp = f.row[0];
  const BYTE *sp = f.row[1], *mp = f.row[2];
  if (s.bitCount == 24) {
    // The test as a range of mask bytes, which the vector loops take.
    int low = 0, high = 255;
    if (!shown.Range(&low, &high)) return;
    qx::rowLoops->maskKeyRows(dp, sp, mp, width, height, d.stride, s.stride, m.stride, maskStep,
                              low, high, level);
  } else if (s.bitCount == 8)
    KeyRows<8>(dp, sp, mp, width, height, d, s, m, maskStep, level, shown);
}

}  // namespace

void qx::MaskKeyRowsPlain(BYTE* dst, const BYTE* src, const BYTE* mask, int width, int rows,
                          int dstStride, int srcStride, int maskStride, int maskStep, int low,
                          int high, int level) {
  SurfaceView d{}, s{}, m{};
  d.stride = dstStride;
  s.stride = srcStride;
  m.stride = maskStride;
  KeyRows<24>(dst, src, mask, width, rows, d, s, m, maskStep, level, InRange{low, high});
}

// Levels outside 0..256 are held to that range: 0 or less draws nothing,
// 256 or more copies.
extern "C" void QX_API MaskKeyBlt2(DibSurface* dst, int x, int y, int width, int height,
                                   DibSurface* src, int srcX, int srcY, DibSurface* mask, int maskX,
                                   int maskY, int key, int level) {
  if (level <= 0) return;
  MaskKeyFrame(dst, x, y, width, height, src, srcX, srcY, mask, maskX, maskY,
               level > 256 ? 256 : level, AboveKey{static_cast<BYTE>(key)});
}

extern "C" void QX_API MaskKeyBlt(DibSurface* dst, int x, int y, int width, int height,
                                  DibSurface* src, int srcX, int srcY, DibSurface* mask, int maskX,
                                  int maskY, int key) {
  MaskKeyBlt2(dst, x, y, width, height, src, srcX, srcY, mask, maskX, maskY, key, 256);
}

extern "C" void QX_API MaskTimeKeyBlt(DibSurface* dst, int x, int y, int width, int height,
                                      DibSurface* src, int srcX, int srcY, DibSurface* mask,
                                      int maskX, int maskY, int time) {
  MaskKeyFrame(dst, x, y, width, height, src, srcX, srcY, mask, maskX, maskY, 256, BelowTime{time});
}
