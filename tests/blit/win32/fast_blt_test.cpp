// FastBlt on its MMX path and through GDI, against a pixel-by-pixel model of
// a clipped copy, on DIB sections of Wine's real GDI.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <deque>
#include <random>
#include <vector>

#include "bitmap/surface.h"
#include "frame/mmx_switch.h"
#include "platform/gdi.h"
#include "platform/override.h"
#include "qx_utility.h"

namespace {

class Sections {
 public:
  Sections() : screen_(GetDC(nullptr)) {}
  ~Sections() {
    for (DibSurface& s : made_) DeleteBitmapData(&s);
    ReleaseDC(nullptr, screen_);
  }
  DibSurface* Make(int width, int height, int bits, uint32_t seed) {
    made_.emplace_back();
    DibSurface* s = &made_.back();
    RGBQUAD table[256] = {};
    if (!BufferDIBSection(screen_, width, height, bits, table, s)) ADD_FAILURE() << "no section";
    std::mt19937 rng(seed);
    for (size_t i = 0; i < Bytes(*s); ++i) s->pixels[i] = static_cast<BYTE>(rng());
    return s;
  }
  static size_t Bytes(const DibSurface& s) {
    const LONG h = s.info->bmiHeader.biHeight;  // top-down sections have a negative height
    return static_cast<size_t>(BytesPerLine(&s.info->bmiHeader)) * static_cast<size_t>(h < 0 ? -h : h);
  }

 private:
  HDC screen_;
  std::deque<DibSurface> made_;  // a deque keeps handed-out pointers valid
};

std::vector<BYTE> Snapshot(const DibSurface& s) {
  return std::vector<BYTE>(s.pixels, s.pixels + Sections::Bytes(s));
}

// The model: every position of the w x h rectangle that lies inside both
// surfaces copies one 24-bit pixel; nothing else changes.
std::vector<BYTE> ModelCopy(std::vector<BYTE> dst, int dw, int dh, int x, int y, int w, int h,
                            const std::vector<BYTE>& src, int sw, int sh, int sx, int sy) {
  const int ds = ((dw * 24 + 31) >> 3) & ~3, ss = ((sw * 24 + 31) >> 3) & ~3;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int dx = x + i, dy = y + j, px = sx + i, py = sy + j;
      if (dx < 0 || dy < 0 || dx >= dw || dy >= dh || px < 0 || py < 0 || px >= sw || py >= sh)
        continue;
      memcpy(&dst[(dh - 1 - dy) * ds + 3 * dx], &src[(sh - 1 - py) * ss + 3 * px], 3);
    }
  return dst;
}

class FastBltTest : public testing::Test {
 protected:
  void SetUp() override {
    present_ = qx::mmxPresent;
    SetUsageMMX(1);
  }
  void TearDown() override {
    qx::mmxPresent = present_;
    SetUsageMMX(1);
  }
  Sections sections_;
  int present_ = 0;
};

TEST_F(FastBltTest, BothPathsMatchTheModelOnRandomRectangles) {
  if (!IsMMX()) GTEST_SKIP() << "no MMX on this processor";
  std::mt19937 rng(1234);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    const int dw = pick(1, 37), dh = pick(1, 23), sw = pick(1, 37), sh = pick(1, 23);
    const int x = pick(-20, 40), y = pick(-15, 25), sx = pick(-20, 40), sy = pick(-15, 25);
    const int w = pick(-2, 45), h = pick(-2, 30);
    SCOPED_TRACE(testing::Message() << "round " << round << ": dst " << dw << "x" << dh << " at "
                                    << x << "," << y << " src " << sw << "x" << sh << " at " << sx
                                    << "," << sy << " size " << w << "x" << h);
    DibSurface* dst = sections_.Make(dw, dh, 24, round);
    DibSurface* src = sections_.Make(sw, sh, 24, round + 1000);
    const std::vector<BYTE> before = Snapshot(*dst);
    const std::vector<BYTE> expected =
        ModelCopy(before, dw, dh, x, y, w, h, Snapshot(*src), sw, sh, sx, sy);
    for (int mmx : {1, 0}) {
      memcpy(dst->pixels, before.data(), before.size());
      SetUsageMMX(mmx);
      FastBlt(dst, x, y, w, h, src, sx, sy);
      GdiFlush();
      ASSERT_EQ(Snapshot(*dst), expected) << (mmx ? "mmx path" : "gdi path");
    }
    DeleteBitmapData(dst);
    DeleteBitmapData(src);
  }
}

TEST_F(FastBltTest, ClipCasesOfTheFrame) {
  DibSurface* dst = sections_.Make(100, 10, 24, 1);
  DibSurface* src = sections_.Make(100, 10, 24, 2);
  const std::vector<BYTE> before = Snapshot(*dst), source = Snapshot(*src);
  // Destination origin (-5, 0), width 20: destination columns 0..14 take
  // source columns sx + 5 .. sx + 19.
  FastBlt(dst, -5, 0, 20, 10, src, 30, 0);
  const int stride = 300;
  for (int row = 0; row < 10; ++row) {
    EXPECT_EQ(memcmp(&dst->pixels[row * stride], &source[row * stride + 35 * 3], 15 * 3), 0);
    EXPECT_EQ(memcmp(&dst->pixels[row * stride + 45], &before[row * stride + 45], stride - 45), 0);
  }
  // x equal to the width copies nothing; one more is refused.
  memcpy(dst->pixels, before.data(), before.size());
  FastBlt(dst, 100, 0, 20, 10, src, 0, 0);
  FastBlt(dst, 0, 0, 20, 10, src, 101, 0);
  EXPECT_EQ(Snapshot(*dst), before);
}

TEST_F(FastBltTest, OverlappingCopiesFollowTheRowOrder) {
  DibSurface* s = sections_.Make(8, 12, 24, 5);
  const std::vector<BYTE> start = Snapshot(*s);
  const int stride = 24;
  auto row = [&](const std::vector<BYTE>& px, int imageRow) { return &px[(11 - imageRow) * stride]; };

  // Copied lower in the image (larger y): comes out intact.
  FastBlt(s, 0, 4, 8, 6, s, 0, 2);
  std::vector<BYTE> now = Snapshot(*s);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(memcmp(row(now, 4 + j), row(start, 2 + j), stride), 0) << j;

  // Copied higher (smaller y): rows are read after the copy overwrote them.
  // Bottom row first: image rows 9, 8, ... take rows 11, 10, ... as they are
  // by then, so rows 5..9 end up with the original rows 11, 10 repeating.
  memcpy(s->pixels, start.data(), start.size());
  FastBlt(s, 0, 2, 8, 8, s, 0, 4);
  now = Snapshot(*s);
  std::vector<BYTE> model = start;
  for (int j = 7; j >= 0; --j) memcpy(&model[(11 - (2 + j)) * stride], &model[(11 - (4 + j)) * stride], stride);
  EXPECT_EQ(now, model);
  EXPECT_NE(memcmp(row(now, 2), row(start, 4), stride), 0);
}

TEST_F(FastBltTest, MixedDepthsDrawNothingOnTheMmxPathAndConvertThroughGdi) {
  if (!IsMMX()) GTEST_SKIP() << "no MMX on this processor";
  DibSurface* d24 = sections_.Make(16, 8, 24, 1);
  DibSurface* s8 = sections_.Make(16, 8, 8, 2);
  DibSurface* s24 = sections_.Make(16, 8, 24, 3);
  DibSurface* d8 = sections_.Make(16, 8, 8, 4);
  const std::vector<BYTE> before24 = Snapshot(*d24), before8 = Snapshot(*d8);
  FastBlt(d24, 0, 0, 16, 8, s8, 0, 0);
  FastBlt(d8, 0, 0, 16, 8, s24, 0, 0);
  EXPECT_EQ(Snapshot(*d24), before24);
  EXPECT_EQ(Snapshot(*d8), before8);

  // Through GDI the same call converts, exactly as BitBlt itself does.
  SetUsageMMX(0);
  FastBlt(d24, 2, 1, 10, 5, s8, 3, 2);
  GdiFlush();
  const std::vector<BYTE> viaFastBlt = Snapshot(*d24);
  memcpy(d24->pixels, before24.data(), before24.size());
  BitBlt(d24->dc, 2, 1, 10, 5, s8->dc, 3, 2, SRCCOPY);
  GdiFlush();
  EXPECT_EQ(viaFastBlt, Snapshot(*d24));
  EXPECT_NE(viaFastBlt, before24);
}

int bitBltCalls;
BOOL WINAPI CountingBitBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, DWORD rop) {
  ++bitBltCalls;
  EXPECT_EQ(rop, static_cast<DWORD>(SRCCOPY));
  return BitBlt(d, x, y, w, h, s, sx, sy, rop);
}

TEST_F(FastBltTest, GdiPathNeedsDeviceContextsAndServesProcessorsWithoutMmx) {
  qx::ScopedOverride guard(qx::gdi.BitBlt, &CountingBitBlt);
  DibSurface* src = sections_.Make(8, 8, 24, 7);
  // A record loaded into plain memory has no dc: BitBlt fails, nothing drawn.
  DibSurface plain{};
  plain.fileHeader.bfType = qx::kBmpMark;
  plain.info = static_cast<BITMAPINFO*>(malloc(40));
  memcpy(plain.info, src->info, 40);
  plain.pixels = static_cast<BYTE*>(calloc(1, Sections::Bytes(*src)));
  SetUsageMMX(0);
  bitBltCalls = 0;
  FastBlt(&plain, 0, 0, 8, 8, src, 0, 0);
  EXPECT_EQ(bitBltCalls, 1);
  EXPECT_EQ(std::vector<BYTE>(plain.pixels, plain.pixels + Sections::Bytes(*src)),
            std::vector<BYTE>(Sections::Bytes(*src), 0));
  DeleteBitmapData(&plain);

  // Without MMX in the processor the switch alone does not pick the MMX loop.
  qx::mmxPresent = 0;
  EXPECT_EQ(SetUsageMMX(1), 0);
  DibSurface* dst = sections_.Make(8, 8, 24, 8);
  bitBltCalls = 0;
  FastBlt(dst, 0, 0, 8, 8, src, 0, 0);
  EXPECT_EQ(bitBltCalls, 1);
  GdiFlush();
  EXPECT_EQ(Snapshot(*dst), Snapshot(*src));
}

TEST_F(FastBltTest, EmptyOrTopDownRecordsAreNotTouched) {
  if (!IsMMX()) GTEST_SKIP() << "no MMX on this processor";
  DibSurface empty{};
  DibSurface* src = sections_.Make(8, 8, 24, 9);
  FastBlt(&empty, 0, 0, 8, 8, src, 0, 0);
  FastBlt(src, 0, 0, 8, 8, &empty, 0, 0);
  FastBlt(nullptr, 0, 0, 8, 8, src, 0, 0);
  DibSurface* topDown = sections_.Make(8, -8, 24, 10);
  ASSERT_NE(topDown->pixels, nullptr);
  const std::vector<BYTE> before(topDown->pixels, topDown->pixels + 24 * 8);
  FastBlt(topDown, 0, 0, 8, 8, src, 0, 0);
  EXPECT_EQ(std::vector<BYTE>(topDown->pixels, topDown->pixels + 24 * 8), before);
}

}  // namespace
