// The foundation as a host uses it: surfaces, BMP files and FastBlt through
// the loaded DLL, on Wine's real GDI and kernel, with nothing replaced.
#include <cpuid.h>
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "qx_utility.h"
#include "tests/bitmap/bitmap_files.h"
#include "tests/host/host_dll.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/windows_family.h"

namespace {

TEST(HostFrame, AttachRecordsMmxAndTheSwitchWorks) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __get_cpuid(1, &a, &b, &c, &d);
  EXPECT_EQ(QX_PROC(IsMMX)(), static_cast<int>((d >> 23) & 1));
  auto setUsage = QX_PROC(SetUsageMMX);
  EXPECT_EQ(setUsage(0), 1);
  EXPECT_EQ(setUsage(0), 0);
  EXPECT_EQ(setUsage(1), 0);
  EXPECT_EQ(QX_PROC(IsNT)(), qxtest::RunReportsNt() ? 1 : 0);
}

// A 64-bit result comes back whole in EDX:EAX.
TEST(HostFrame, FilePositionsAboveFourGigabytes) {
  const std::string path = qxtest::TempPath("host_pos.bin");
  HANDLE f = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  EXPECT_EQ(QX_PROC(fl_SetFilePointer)(f, 5000000000LL), 1);
  EXPECT_EQ(QX_PROC(fl_GetFilePointer)(f), 5000000000ULL);
  CloseHandle(f);
  DeleteFileA(path.c_str());
}

TEST(HostSurfaces, ComposeSaveAndLoadBack) {
  auto buffer = QX_PROC(BufferDIBSection);
  auto fastBlt = QX_PROC(FastBlt);
  auto save = QX_PROC(SaveBitmapData);
  auto loadSection = QX_PROC(LoadDIBSection);
  auto loadData = QX_PROC(LoadBitmapData);
  auto release = QX_PROC(DeleteBitmapData);
  HDC screen = GetDC(nullptr);

  DibSurface work{}, tile{};
  ASSERT_EQ(buffer(screen, 31, 17, 24, nullptr, &work), 1);
  ASSERT_EQ(buffer(screen, 9, 9, 24, nullptr, &tile), 1);
  const int stride = QX_PROC(BytesPerLine)(&work.info->bmiHeader);
  memset(work.pixels, 0x20, static_cast<size_t>(stride) * 17);
  for (int i = 0; i < 9 * 28; ++i) tile.pixels[i] = static_cast<BYTE>(i * 7 + 1);

  // The tile lands with its top-left pixel at (25, 12), cut at the right and bottom edges.
  for (int mmx : {1, 0}) {
    QX_PROC(SetUsageMMX)(mmx);
    memset(work.pixels, 0x20, static_cast<size_t>(stride) * 17);
    fastBlt(&work, 25, 12, 9, 9, &tile, 0, 0);
    GdiFlush();
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 31; ++x) {
        const BYTE* p = work.pixels + (16 - y) * stride + 3 * x;
        const bool inside = x >= 25 && y >= 12;
        const BYTE* t = tile.pixels + (8 - (y - 12)) * 28 + 3 * (x - 25);
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_EQ(p[ch], inside ? t[ch] : 0x20) << "mmx " << mmx << " at " << x << "," << y;
      }
  }
  QX_PROC(SetUsageMMX)(1);

  const std::string path = qxtest::TempPath("host_work.bmp");
  ASSERT_EQ(save(path.c_str(), &work), 1);
  DibSurface section{}, plain{};
  ASSERT_EQ(loadSection(screen, path.c_str(), &section), 1);
  ASSERT_EQ(loadData(path.c_str(), &plain), 1);
  EXPECT_EQ(memcmp(section.pixels, work.pixels, static_cast<size_t>(stride) * 17), 0);
  EXPECT_EQ(memcmp(plain.pixels, work.pixels, static_cast<size_t>(stride) * 17), 0);
  EXPECT_EQ(plain.dc, nullptr);
  EXPECT_NE(section.dc, nullptr);

  for (DibSurface* s : {&work, &tile, &section, &plain}) {
    EXPECT_EQ(release(s), 0);
    EXPECT_TRUE(qxtest::IsAllZero(*s));
  }
  ReleaseDC(nullptr, screen);
}

// A palette file ImageMagick writes with a 124-byte header, drawn through its
// section's dc, shows the colours of the same picture's plain 24-bit file.
TEST(HostSurfaces, PaletteFileOfAnotherWriterShowsItsColours) {
  auto load = QX_PROC(LoadDIBSection);
  auto release = QX_PROC(DeleteBitmapData);
  HDC screen = GetDC(nullptr);
  DibSurface palette{}, plain{};
  ASSERT_EQ(load(screen, qxtest::BitmapFixture("ramp_pal8_v5.bmp").c_str(), &palette), 1);
  ASSERT_EQ(load(screen, qxtest::BitmapFixture("ramp_rgb24.bmp").c_str(), &plain), 1);
  int wrong = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) wrong += GetPixel(palette.dc, x, y) != GetPixel(plain.dc, x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_NE(GetPixel(palette.dc, 0, 0), GetPixel(palette.dc, 29, 11));  // not one colour
  release(&palette);
  release(&plain);
  ReleaseDC(nullptr, screen);
}

}  // namespace
