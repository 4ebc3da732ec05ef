// The key-mask, colour-key, scaling and HSB exports as a host meets them:
// found by name in qx_utility.dll, called through pointers on
// DIB sections the DLL made.
#include <gtest/gtest.h>
#include <windows.h>

#include "qx_utility.h"
#include "tests/host/host_dll.h"

namespace {

class KeysHost : public testing::Test {
 protected:
  static void SetUpTestSuite() { screen_ = GetDC(nullptr); }
  static void TearDownTestSuite() { ReleaseDC(nullptr, screen_); }
  void SetUp() override { ASSERT_NE(qxhost::Dll(), nullptr); }

  // A 24-bit (or 8-bit) DIB section from the DLL, every pixel one colour.
  void Section(DibSurface* s, int w, int h, int bits, BYTE b, BYTE g, BYTE r) {
    RGBQUAD table[256] = {};
    table[1] = RGBQUAD{b, g, r, 0};
    ASSERT_TRUE(QX_PROC(BufferDIBSection)(screen_, w, h, bits, table, s));
    const int stride = QX_PROC(BytesPerLine)(&s->info->bmiHeader);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        BYTE* p = s->pixels + y * stride + x * bits / 8;
        if (bits == 8) {
          *p = 1;
        } else {
          p[0] = b;
          p[1] = g;
          p[2] = r;
        }
      }
  }
  void Release(DibSurface* s) { QX_PROC(DeleteBitmapData)(s); }
  static const BYTE* Pixel(const DibSurface& s, int x, int y) {
    const int stride = ((s.info->bmiHeader.biWidth * 24 + 31) / 32) * 4;
    return s.pixels + (s.info->bmiHeader.biHeight - 1 - y) * stride + 3 * x;
  }

  static HDC screen_;  // 8-bit sections take their palette from a real DC
};
HDC KeysHost::screen_ = nullptr;

// Twelve and thirteen arguments cross the call intact: a wipe shows the
// source only where the mask passes, and only inside the rectangle.
TEST_F(KeysHost, MaskWipesThroughTheDll) {
  DibSurface dst{}, src{}, mask{};
  Section(&dst, 8, 4, 24, 0, 0, 0);
  Section(&src, 8, 4, 24, 200, 100, 50);
  Section(&mask, 8, 4, 24, 0, 0, 0);
  for (int x = 0; x < 8; ++x) const_cast<BYTE*>(Pixel(mask, x, 1))[0] = static_cast<BYTE>(x * 30);
  QX_PROC(MaskTimeKeyBlt)(&dst, 0, 0, 8, 4, &src, 0, 0, &mask, 0, 0, 100);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(dst, x, 1)[0], x * 30 < 100 ? 200 : 0) << x;
  EXPECT_EQ(Pixel(dst, 0, 0)[0], 200);  // mask 0 elsewhere: shown everywhere below time 100

  Release(&dst);
  Section(&dst, 8, 4, 24, 0, 0, 0);
  QX_PROC(MaskKeyBlt2)(&dst, 1, 1, 6, 1, &src, 1, 1, &mask, 1, 1, 60, 128);
  for (int x = 0; x < 8; ++x) {
    const bool shown = x >= 1 && x < 7 && x * 30 > 60;
    EXPECT_EQ(Pixel(dst, x, 1)[0], shown ? 100 : 0) << x;
    EXPECT_EQ(Pixel(dst, x, 1)[2], shown ? 25 : 0) << x;
  }
  QX_PROC(MaskKeyBlt)(&dst, 0, 2, 8, 1, &src, 0, 0, &mask, 0, 1, 200);
  EXPECT_EQ(Pixel(dst, 7, 2)[1], 100);  // mask 210 > key 200
  EXPECT_EQ(Pixel(dst, 6, 2)[1], 0);
  Release(&dst);
  Release(&src);
  Release(&mask);
}

TEST_F(KeysHost, ColourKeyFromAPaletteSection) {
  DibSurface dst{}, src{};
  Section(&dst, 4, 2, 24, 10, 10, 10);
  Section(&src, 4, 2, 8, 0, 0, 255);
  src.pixels[0] = 0;  // entry 0 is black: skipped
  QX_PROC(ColorKeyBlt)(&dst, 0, 0, 4, 2, &src, 0, 0);
  EXPECT_EQ(Pixel(dst, 0, 1)[2], 10);
  EXPECT_EQ(Pixel(dst, 1, 1)[2], 255);
  DibSurface one{};
  Section(&one, 1, 1, 24, 10, 10, 10);
  QX_PROC(ColorKeyBlt2)(&one, 0, 0, 1, 1, &src, 2, 0, 128);
  EXPECT_EQ(Pixel(one, 0, 0)[2], 10 + 245 / 2);
  EXPECT_EQ(Pixel(one, 0, 0)[0], 10 - 5);
  Release(&one);
  Release(&dst);
  Release(&src);
}

TEST_F(KeysHost, ScaleAndRecolourThroughTheDll) {
  DibSurface dst{}, src{};
  Section(&dst, 2, 1, 24, 0, 0, 0);
  Section(&src, 4, 1, 24, 0, 0, 0);
  const BYTE blues[4] = {10, 21, 200, 255};
  for (int x = 0; x < 4; ++x) const_cast<BYTE*>(Pixel(src, x, 0))[0] = blues[x];
  QX_PROC(BilinearBlt)(&dst, 0, 0, 2, 1, &src, 0, 0, 4, 1);
  EXPECT_EQ(Pixel(dst, 0, 0)[0], 15);
  EXPECT_EQ(Pixel(dst, 1, 0)[0], 227);

  // Doubles among the arguments: pure red half a turn round is cyan.
  DibSurface red{};
  Section(&red, 3, 3, 24, 0, 0, 255);
  QX_PROC(ReviseHSB)(&red, 1, 1, 1, 1, 0.5, 0.0, 0.0, 0);
  EXPECT_EQ(Pixel(red, 1, 1)[0], 255);
  EXPECT_EQ(Pixel(red, 1, 1)[1], 255);
  EXPECT_EQ(Pixel(red, 1, 1)[2], 0);
  EXPECT_EQ(Pixel(red, 0, 1)[2], 255);  // outside the rectangle
  QX_PROC(ReviseHSB)(&red, 0, 0, 3, 3, 0.0, 1.0, 0.0, 0);
  EXPECT_EQ(Pixel(red, 1, 1)[1], 255);  // channel at 255: no raise
  Release(&dst);
  Release(&src);
  Release(&red);
}

}  // namespace
