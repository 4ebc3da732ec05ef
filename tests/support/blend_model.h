// Reference model and differential runs for the blends and mask transitions.
// The model is written from the formulas, one small function each, and walks
// the clipped rectangle as the set of positions that every surface covers.
// The runs call the exports through a table of pointers, so the same checks
// run against the static library and against the DLL loaded by name.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bitmap/surface.h"
#include "qx_utility.h"
#include "tests/support/model_math.h"
#include "tests/support/surface_fixture.h"

namespace qxtest {

// ---- Formulas ------------------------------------------------------------

using qxtest::FloorDiv;

// a + floor((b - a) * w / 256), low 8 bits.
inline uint8_t Mix(int a, int b, int64_t w) {
  return static_cast<uint8_t>((a + FloorDiv((int64_t{b} - a) * w, 256)) & 0xFF);
}

// Plain mask blend of one channel: weight m of 255, level L of 256.
inline uint8_t MaskPlain(int d, int s, int m, int level) {
  if (m == 0) return static_cast<uint8_t>(d);
  if (level == 256) return Mix(d, s, m);
  return static_cast<uint8_t>((d + FloorDiv((int64_t{s} - d) * m * level, 65536)) & 0xFF);
}

// Weight of one byte on the MMX mask path (levels 1..256).
inline int MaskMmxWeight(int m, int level) {
  return level == 256 || level == 255 ? m : m * level / 256;
}

// Plain timed blend of one channel: k = T - m.
inline uint8_t TimePlain(int a, int b, int m, int64_t time) {
  const int64_t k = time - m;
  if (k < 0) return static_cast<uint8_t>(a);
  if (k > 255) return static_cast<uint8_t>(b);
  return Mix(a, b, k);
}

// Weight of one byte on the MMX timed path, for times below 511. Times below
// -32768 count as -32768 (every weight 0: the start image).
inline int TimeMmxWeight(int m, int64_t time) {
  const int64_t k = (time < -32768 ? -32768 : time) - m;
  return static_cast<int>(k < 0 ? 0 : k > 255 ? 255 : k);
}

// ---- Surfaces ------------------------------------------------------------

// A record whose info block holds exactly `colors` table entries and whose
// pixel rows sit against a no-access page on one side or the other
// (qxtest::EitherGuard), so any access beyond either faults or is reported.
class Surface {
 public:
  Surface(int width, int height, int bitCount, std::mt19937& rng, int colors = -1)
      : width_(width),
        height_(height),
        bits_(bitCount),
        fx_(qxtest::EitherGuard(width, height, bitCount, colors)),
        s_(*fx_.get()) {
    const int table = fx_.Colors();
    s_.info->bmiHeader.biClrUsed = static_cast<DWORD>(colors >= 0 ? colors : 0);
    stride_ = fx_.Stride();
    for (size_t i = 0; i < Size(); ++i) s_.pixels[i] = static_cast<BYTE>(rng());
    for (int i = 0; i < table; ++i) {
      const uint32_t v = rng();
      memcpy(&s_.info->bmiColors[i], &v, 4);
    }
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  DibSurface* get() { return &s_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int bits() const { return bits_; }
  int stride() const { return stride_; }
  size_t Size() const { return static_cast<size_t>(stride_) * height_; }
  std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(s_.pixels, s_.pixels + Size()); }
  // Byte offset of image pixel (x, y), y from the top.
  size_t Offset(int x, int y) const {
    return static_cast<size_t>(height_ - 1 - y) * stride_ + (static_cast<size_t>(bits_) * x + 7) / 8;
  }
  uint8_t* At(int x, int y) { return s_.pixels + Offset(x, y); }
  // Blue, green, red of a 24-bit or 8-bit pixel; an index past the colour
  // table reads as black.
  void Color(const std::vector<uint8_t>& bytes, int x, int y, uint8_t bgr[3]) const {
    const uint8_t* p = bytes.data() + Offset(x, y);
    if (bits_ == 24) {
      memcpy(bgr, p, 3);
      return;
    }
    const uint32_t count = s_.info->bmiHeader.biClrUsed != 0 ? s_.info->bmiHeader.biClrUsed : 256;
    if (*p >= count) {
      bgr[0] = bgr[1] = bgr[2] = 0;
      return;
    }
    const RGBQUAD& q = s_.info->bmiColors[*p];
    bgr[0] = q.rgbBlue;
    bgr[1] = q.rgbGreen;
    bgr[2] = q.rgbRed;
  }
  // Mask pixels in runs of 0, 255, grey, pure blue or noise, so that groups
  // of four pixels with all-0 and all-255 masks occur often.
  void PaintMask(std::mt19937& rng) {
    const int step = bits_ == 8 ? 1 : bits_ / 8;
    for (int y = 0; y < height_; ++y) {
      int x = 0;
      while (x < width_) {
        const int run = 1 + static_cast<int>(rng() % 12);
        const int mode = static_cast<int>(rng() % 5);
        const uint8_t grey = static_cast<uint8_t>(rng());
        for (int i = 0; i < run && x < width_; ++i, ++x) {
          uint8_t* p = At(x, y);
          for (int c = 0; c < step; ++c) {
            switch (mode) {
              case 0: p[c] = 0; break;
              case 1: p[c] = 255; break;
              case 2: p[c] = grey; break;
              case 3: p[c] = c == 0 ? 255 : 0; break;
              default: p[c] = static_cast<uint8_t>(rng()); break;
            }
          }
        }
      }
    }
  }

 private:
  int width_, height_, bits_, stride_;
  qxtest::TestSurface fx_;
  DibSurface& s_;
};

// ---- Clipping as coverage --------------------------------------------------

// The clipped rectangle: positions (i, j) of the width x height rectangle that
// every surface covers at its own origin. Columns [i0, i1), rows [j0, j1).
struct Cover {
  int i0, i1, j0, j1;
  bool Empty() const { return i1 <= i0 || j1 <= j0; }
  int Width() const { return i1 - i0; }
};

struct Place {
  const Surface* surface;
  int x, y;
};

inline Cover CoverOf(int width, int height, const std::vector<Place>& places) {
  Cover c{0, width, 0, height};
  for (const Place& p : places) {
    c.i0 = std::max(c.i0, -p.x);
    c.i1 = std::min(c.i1, p.surface->width() - p.x);
    c.j0 = std::max(c.j0, -p.y);
    c.j1 = std::min(c.j1, p.surface->height() - p.y);
  }
  return c;
}

// ---- The exports under test ------------------------------------------------

struct Api {
  decltype(&SetUsageMMX) setUsageMMX;
  decltype(&IsMMX) isMMX;
  decltype(&AlphaBlendBlt) alphaBlendBlt;
  decltype(&FillAlpha) fillAlpha;
  decltype(&MaskAlphaBlt) maskAlphaBlt;
  decltype(&MaskAlphaBlt2) maskAlphaBlt2;
  decltype(&MaskTimeAlphaBlt) maskTimeAlphaBlt;
};

inline int Pick(std::mt19937& rng, int lo, int hi) {  // lo..hi inclusive
  return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1));
}
template <size_t N>
int PickOf(std::mt19937& rng, const int (&values)[N]) {
  return values[rng() % N];
}

// A random size: widths that are and are not multiples of 4, odd ones for
// row padding.
inline void PickSize(std::mt19937& rng, int* w, int* h) {
  *w = Pick(rng, 1, 41);
  *h = Pick(rng, 1, 7);
}
// Mostly inside, often just past an edge, now and then far past either edge.
inline int PickOrigin(std::mt19937& rng, int extent) {
  switch (rng() % 16) {
    case 0: return Pick(rng, -extent - 3, -1);
    case 1: return Pick(rng, extent - 2, extent + 1);
    default: return Pick(rng, 0, extent / 3);
  }
}

// The rectangle's width or height: now and then zero or negative.
inline int PickExtent(std::mt19937& rng, int most) {
  return rng() % 12 == 0 ? Pick(rng, -2, 0) : Pick(rng, 1, most);
}

inline int PickTableSize(std::mt19937& rng) {
  const int sizes[] = {-1, -1, 256, 16, 200, 1};
  return PickOf(rng, sizes);
}

inline void ExpectBytes(const std::vector<uint8_t>& expected, const Surface& actual,
                        const char* what) {
  const std::vector<uint8_t> got = actual.Bytes();
  ASSERT_EQ(expected.size(), got.size());
  for (size_t i = 0; i < got.size(); ++i)
    ASSERT_EQ(int{expected[i]}, int{got[i]}) << what << ": byte " << i << " of " << got.size();
}

// AlphaBlendBlt on random surfaces and both paths.
inline void AlphaBlendDifferential(const Api& api, uint32_t seed, int runs) {
  std::mt19937 rng(seed);
  const int alphas[] = {0, 1, 127, 128, 129, 254, 255, 256, -7, 300, 65536 + 128};
  const int depths[][2] = {{24, 24}, {24, 24}, {24, 24}, {8, 8}, {8, 8}, {24, 8}, {8, 24}, {32, 32}};
  int drawn = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(testing::Message() << "AlphaBlendBlt run " << run);
    const bool mmx = run % 2 == 0;
    const int* depth = depths[rng() % 8];
    int w, h;
    PickSize(rng, &w, &h);
    Surface dst(w, h, rng() % 16 == 0 ? 8 : 24, rng);
    PickSize(rng, &w, &h);
    Surface a(w, h, depth[0], rng, depth[0] == 8 ? PickTableSize(rng) : -1);
    PickSize(rng, &w, &h);
    Surface b(w, h, depth[1], rng, depth[1] == 8 ? PickTableSize(rng) : -1);
    const int alpha = rng() % 3 == 0 ? Pick(rng, 0, 256) : PickOf(rng, alphas);
    const Place pd{&dst, PickOrigin(rng, dst.width()), PickOrigin(rng, dst.height())};
    const Place pa{&a, PickOrigin(rng, a.width()), PickOrigin(rng, a.height())};
    const Place pb{&b, PickOrigin(rng, b.width()), PickOrigin(rng, b.height())};
    const int rw = PickExtent(rng, 44), rh = PickExtent(rng, 9);

    const std::vector<uint8_t> before = dst.Bytes(), aBytes = a.Bytes(), bBytes = b.Bytes();
    std::vector<uint8_t> expected = before;
    const Cover c = CoverOf(rw, rh, {pd, pa, pb});
    const bool same = depth[0] == depth[1] && (depth[0] == 24 || depth[0] == 8);
    if (dst.bits() == 24 && same && !c.Empty()) {
      ++drawn;
      for (int j = c.j0; j < c.j1; ++j)
        for (int i = c.i0; i < c.i1; ++i) {
          uint8_t pa3[3], pb3[3];
          a.Color(aBytes, pa.x + i, pa.y + j, pa3);
          b.Color(bBytes, pb.x + i, pb.y + j, pb3);
          uint8_t* out = expected.data() + dst.Offset(pd.x + i, pd.y + j);
          for (int k = 0; k < 3; ++k)
            out[k] = mmx && depth[0] == 24 && alpha == 255 ? pb3[k] : Mix(pa3[k], pb3[k], alpha);
        }
    }
    api.setUsageMMX(mmx ? 1 : 0);
    api.alphaBlendBlt(dst.get(), pd.x, pd.y, rw, rh, a.get(), pa.x, pa.y, b.get(), pb.x, pb.y, alpha);
    api.setUsageMMX(1);
    ExpectBytes(expected, dst, mmx ? "mmx" : "plain");
    ExpectBytes(aBytes, a, "first source");
    ExpectBytes(bBytes, b, "second source");
  }
  EXPECT_GT(drawn, runs / 4) << "too few runs drew anything: " << drawn;
}

// FillAlpha on random surfaces and both paths, alpha 0..256.
inline void FillAlphaDifferential(const Api& api, uint32_t seed, int runs) {
  std::mt19937 rng(seed);
  const int alphas[] = {0, 1, 128, 255, 256};
  int drawn = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(testing::Message() << "FillAlpha run " << run);
    const bool mmx = run % 2 == 0;
    int w, h;
    PickSize(rng, &w, &h);
    Surface dst(w, h, rng() % 16 == 0 ? 8 : 24, rng);
    const int alpha = rng() % 2 ? Pick(rng, 0, 256) : PickOf(rng, alphas);
    const COLORREF colour = rng();  // the high byte is not a colour byte
    const Place pd{&dst, PickOrigin(rng, w), PickOrigin(rng, h)};
    const int rw = PickExtent(rng, 44), rh = PickExtent(rng, 9);
    std::vector<uint8_t> expected = dst.Bytes();
    const Cover c = CoverOf(rw, rh, {pd});
    const uint8_t bgr[3] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour)};
    if (dst.bits() == 24 && !c.Empty()) ++drawn;
    if (dst.bits() == 24 && !c.Empty())
      for (int j = c.j0; j < c.j1; ++j)
        for (int i = c.i0; i < c.i1; ++i) {
          uint8_t* out = expected.data() + dst.Offset(pd.x + i, pd.y + j);
          for (int k = 0; k < 3; ++k) out[k] = Mix(out[k], bgr[k], alpha);
        }
    api.setUsageMMX(mmx ? 1 : 0);
    api.fillAlpha(dst.get(), pd.x, pd.y, rw, rh, colour, alpha);
    api.setUsageMMX(1);
    ExpectBytes(expected, dst, mmx ? "mmx" : "plain");
  }
  EXPECT_GT(drawn, runs / 4) << "too few runs drew anything: " << drawn;
}

// MaskAlphaBlt2 (and MaskAlphaBlt for level 256) on random surfaces and both paths.
inline void MaskAlphaDifferential(const Api& api, uint32_t seed, int runs) {
  std::mt19937 rng(seed);
  const int levels[] = {0, 1, 2, 64, 127, 128, 200, 254, 255, 256, 256, 256};
  const int sourceDepths[] = {24, 24, 24, 8, 8, 32};
  const int maskDepths[] = {24, 24, 24, 8, 8, 32};
  int drawn = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(testing::Message() << "MaskAlphaBlt2 run " << run);
    const bool mmx = run % 2 == 0;
    int w, h;
    PickSize(rng, &w, &h);
    Surface dst(w, h, rng() % 16 == 0 ? 8 : 24, rng);
    const int srcBits = PickOf(rng, sourceDepths);
    PickSize(rng, &w, &h);
    Surface src(w, h, srcBits, rng, srcBits == 8 ? PickTableSize(rng) : -1);
    PickSize(rng, &w, &h);
    Surface mask(w, h, PickOf(rng, maskDepths), rng);
    mask.PaintMask(rng);
    const int level = rng() % 3 == 0 ? Pick(rng, 1, 256) : PickOf(rng, levels);
    const bool viaShortForm = level == 256 && rng() % 2 == 0;
    const Place pd{&dst, PickOrigin(rng, dst.width()), PickOrigin(rng, dst.height())};
    const Place ps{&src, PickOrigin(rng, src.width()), PickOrigin(rng, src.height())};
    const Place pm{&mask, PickOrigin(rng, mask.width()), PickOrigin(rng, mask.height())};
    const int rw = PickExtent(rng, 44), rh = PickExtent(rng, 9);

    const std::vector<uint8_t> sBytes = src.Bytes(), mBytes = mask.Bytes();
    std::vector<uint8_t> expected = dst.Bytes();
    const Cover c = CoverOf(rw, rh, {pd, ps, pm});
    const bool draws = level != 0 && dst.bits() == 24 && (srcBits == 24 || srcBits == 8);
    const bool mmxPath = mmx && srcBits == 24 && mask.bits() == 24;
    const int groupEnd = c.Width() / 4 * 4;
    if (draws && !c.Empty()) {
      ++drawn;
      for (int j = c.j0; j < c.j1; ++j) {
        // Mask rows are entered at the clipped left column and then stepped
        // 1 byte a pixel (8-bit) or 3 (any other depth).
        const uint8_t* maskRow = mBytes.data() + mask.Offset(pm.x + c.i0, pm.y + j);
        const int step = mask.bits() == 8 ? 1 : 3;
        for (int i = c.i0; i < c.i1; ++i) {
          const int col = i - c.i0;
          const uint8_t* m = maskRow + step * col;
          uint8_t s[3];
          src.Color(sBytes, ps.x + i, ps.y + j, s);
          uint8_t* out = expected.data() + dst.Offset(pd.x + i, pd.y + j);
          if (!mmxPath) {
            for (int k = 0; k < 3; ++k) out[k] = MaskPlain(out[k], s[k], m[0], level);
            continue;
          }
          bool copy = false;
          if (col < groupEnd && (level == 255 || level == 256)) {
            const uint8_t* g = maskRow + 3 * (col / 4 * 4);
            copy = true;
            for (int k = 0; k < 12; ++k) copy = copy && g[k] == 255;
          }
          for (int k = 0; k < 3; ++k) out[k] = copy ? s[k] : Mix(out[k], s[k], MaskMmxWeight(m[k], level));
        }
      }
    }
    api.setUsageMMX(mmx ? 1 : 0);
    if (viaShortForm)
      api.maskAlphaBlt(dst.get(), pd.x, pd.y, rw, rh, src.get(), ps.x, ps.y, mask.get(), pm.x, pm.y);
    else
      api.maskAlphaBlt2(dst.get(), pd.x, pd.y, rw, rh, src.get(), ps.x, ps.y, mask.get(), pm.x,
                        pm.y, level);
    api.setUsageMMX(1);
    ExpectBytes(expected, dst, mmxPath ? "mmx" : "plain");
    ExpectBytes(sBytes, src, "source");
    ExpectBytes(mBytes, mask, "mask");
  }
  EXPECT_GT(drawn, runs / 4) << "too few runs drew anything: " << drawn;
}

// MaskTimeAlphaBlt on random surfaces and both paths.
inline void MaskTimeDifferential(const Api& api, uint32_t seed, int runs) {
  std::mt19937 rng(seed);
  const int times[] = {INT32_MIN, -40000, -32768, -1, 0, 1, 128, 255, 256, 300, 510, 511, 512, 100000, INT32_MAX};
  const int depths[][2] = {{24, 24}, {24, 24}, {24, 24}, {8, 8}, {8, 8}, {24, 8}};
  const int maskDepths[] = {24, 24, 24, 8, 8, 32};
  int drawn = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE(testing::Message() << "MaskTimeAlphaBlt run " << run);
    const bool mmx = run % 2 == 0;
    const int* depth = depths[rng() % 6];
    int w, h;
    PickSize(rng, &w, &h);
    Surface dst(w, h, rng() % 16 == 0 ? 8 : 24, rng);
    PickSize(rng, &w, &h);
    Surface a(w, h, depth[0], rng, depth[0] == 8 ? PickTableSize(rng) : -1);
    PickSize(rng, &w, &h);
    Surface b(w, h, depth[1], rng, depth[1] == 8 ? PickTableSize(rng) : -1);
    PickSize(rng, &w, &h);
    Surface mask(w, h, PickOf(rng, maskDepths), rng);
    mask.PaintMask(rng);
    const int time = rng() % 2 ? Pick(rng, -300, 800) : PickOf(rng, times);
    const Place pd{&dst, PickOrigin(rng, dst.width()), PickOrigin(rng, dst.height())};
    const Place pa{&a, PickOrigin(rng, a.width()), PickOrigin(rng, a.height())};
    const Place pb{&b, PickOrigin(rng, b.width()), PickOrigin(rng, b.height())};
    const Place pm{&mask, PickOrigin(rng, mask.width()), PickOrigin(rng, mask.height())};
    const int rw = PickExtent(rng, 44), rh = PickExtent(rng, 9);

    const std::vector<uint8_t> aBytes = a.Bytes(), bBytes = b.Bytes(), mBytes = mask.Bytes();
    std::vector<uint8_t> expected = dst.Bytes();
    const Cover c = CoverOf(rw, rh, {pd, pa, pb, pm});
    const bool draws = dst.bits() == 24 && depth[0] == depth[1];
    const bool mmxPath = mmx && depth[0] == 24 && mask.bits() == 24;
    if (draws && !c.Empty()) {
      ++drawn;
      for (int j = c.j0; j < c.j1; ++j) {
        const uint8_t* maskRow = mBytes.data() + mask.Offset(pm.x + c.i0, pm.y + j);
        const int step = mask.bits() == 8 ? 1 : 3;
        for (int i = c.i0; i < c.i1; ++i) {
          const uint8_t* m = maskRow + step * (i - c.i0);
          uint8_t s[3], e[3];
          a.Color(aBytes, pa.x + i, pa.y + j, s);
          b.Color(bBytes, pb.x + i, pb.y + j, e);
          uint8_t* out = expected.data() + dst.Offset(pd.x + i, pd.y + j);
          for (int k = 0; k < 3; ++k) {
            if (!mmxPath)
              out[k] = TimePlain(s[k], e[k], m[0], time);
            else
              out[k] = time >= 511 ? e[k] : Mix(s[k], e[k], TimeMmxWeight(m[k], time));
          }
        }
      }
    }
    api.setUsageMMX(mmx ? 1 : 0);
    api.maskTimeAlphaBlt(dst.get(), pd.x, pd.y, rw, rh, a.get(), pa.x, pa.y, b.get(), pb.x, pb.y,
                         mask.get(), pm.x, pm.y, time);
    api.setUsageMMX(1);
    ExpectBytes(expected, dst, mmxPath ? "mmx" : "plain");
    ExpectBytes(aBytes, a, "start image");
    ExpectBytes(bBytes, b, "end image");
    ExpectBytes(mBytes, mask, "mask");
  }
  EXPECT_GT(drawn, runs / 4) << "too few runs drew anything: " << drawn;
}

}  // namespace qxtest
