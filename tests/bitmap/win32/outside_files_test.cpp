// The DIB-section loaders and LoadBitmapInfo on files ImageMagick writes,
// against Wine's real GDI: what the section's dc shows is the colours of the
// plain 24-bit file of the same picture; the forms no loader takes are
// refused before GDI is asked.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "platform/override.h"
#include "platform/user.h"
#include "tests/bitmap/bitmap_files.h"
#include "tests/support/bmp_fixture.h"

namespace {

using qxtest::BitmapFixture;

int boxes;
int WINAPI CountMessageBox(HWND, LPCSTR, LPCSTR, UINT) {
  ++boxes;
  return IDOK;
}

class OutsideFilesGdi : public testing::Test {
 protected:
  void SetUp() override {
    boxes = 0;
    screen_ = GetDC(nullptr);
  }
  void TearDown() override {
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&plain_);
    ReleaseDC(nullptr, screen_);
    EXPECT_EQ(boxes, 0);
  }
  // A changed copy of a fixture in a scratch file.
  std::string Edited(const char* name, uint32_t offBits) {
    std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(name));
    memcpy(&bytes[10], &offBits, 4);
    const std::string path = qxtest::TempPath("edited.bmp");
    qxtest::WriteFile(path, bytes);
    return path;
  }
  qx::ScopedOverride<decltype(qx::user.MessageBoxA)> box_{qx::user.MessageBoxA, &CountMessageBox};
  HDC screen_ = nullptr;
  DibSurface surface_{}, plain_{};
};

TEST_F(OutsideFilesGdi, PaletteSectionsShowTheFilesColours) {
  for (const qxtest::PaletteFixture& f : qxtest::kPaletteFixtures) {
    SCOPED_TRACE(f.file);
    ASSERT_EQ(LoadDIBSection(screen_, BitmapFixture(f.file).c_str(), &surface_), 1);
    ASSERT_EQ(LoadBitmapData(BitmapFixture(f.reference).c_str(), &plain_), 1);
    const BITMAPINFOHEADER& h = plain_.info->bmiHeader;
    int wrong = 0;
    for (int y = 0; y < h.biHeight; ++y)
      for (int x = 0; x < h.biWidth; ++x) {
        const uint32_t c = qxtest::RecordColour(plain_, x, y);
        wrong += GetPixel(surface_.dc, x, y) != RGB(c >> 16, (c >> 8) & 255, c & 255);
        wrong += qxtest::RecordColour(surface_, x, y) != c;  // the record's table too
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(surface_.info->bmiHeader.biSize, 40u);
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&plain_);
  }
}

TEST_F(OutsideFilesGdi, CompressedRowsAndOs2HeadersAreRefusedWithoutABox) {
  for (const char* name : {"ramp_rle8.bmp", "ramp_os2_pal8.bmp", "ramp_os2_rgb24.bmp"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(name));
    memset(&surface_, 0x5C, sizeof surface_);
    EXPECT_EQ(LoadDIBSection(screen_, BitmapFixture(name).c_str(), &surface_), 0);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
    EXPECT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 0);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
  }
}

// bfOffBits 0 means the rows follow the table, for both loaders alike.
TEST_F(OutsideFilesGdi, BothLoadersTakeZeroOffsetRowsFromTheSamePlace) {
  for (const char* name : {"ramp_pal8_v3.bmp", "ramp_pal8_v5.bmp", "ramp_rgb24_v5.bmp"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(LoadBitmapData(BitmapFixture(name).c_str(), &plain_), 1);
    const std::string path = Edited(name, 0);
    ASSERT_EQ(LoadDIBSection(screen_, path.c_str(), &surface_), 1);
    const BITMAPINFOHEADER& h = plain_.info->bmiHeader;
    const size_t rows = static_cast<size_t>(BytesPerLine(&h)) * h.biHeight;
    EXPECT_EQ(memcmp(surface_.pixels, plain_.pixels, rows), 0);
    DeleteBitmapData(&plain_);
    ASSERT_EQ(LoadBitmapData(path.c_str(), &plain_), 1);
    EXPECT_EQ(memcmp(surface_.pixels, plain_.pixels, rows), 0);
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&plain_);
    remove(path.c_str());
  }
}

// LoadBitmapInfo gives the block LoadBitmapData puts in its record: the
// 40-byte header and the table from where the file has it. An RLE file's
// header and table are what it holds; an OS/2 header is none to give.
TEST_F(OutsideFilesGdi, HeaderBlocksOfOutsideFiles) {
  for (const char* name : {"ramp_pal8_v5.bmp", "four_pal4_v5.bmp", "ramp_rgb24_v5.bmp",
                           "ramp_rle8.bmp"}) {
    SCOPED_TRACE(name);
    BITMAPINFO* info = nullptr;
    ASSERT_EQ(LoadBitmapInfo(BitmapFixture(name).c_str(), &info), 1);
    const std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(name));
    BITMAPINFOHEADER file = qxtest::FileHeaderOf(bytes);
    const size_t table = 4 * size_t{NumOfPalletColors(&file)};
    const size_t tableStart = 14 + file.biSize;
    file.biSize = 40;
    EXPECT_EQ(memcmp(&info->bmiHeader, &file, 40), 0);
    ASSERT_GE(bytes.size(), tableStart + table);
    EXPECT_EQ(memcmp(info->bmiColors, bytes.data() + tableStart, table), 0);
    free(info);  // handed out for good; the test tidies its own copy
  }
  BITMAPINFO* untouched = reinterpret_cast<BITMAPINFO*>(0x1234);
  EXPECT_EQ(LoadBitmapInfo(BitmapFixture("ramp_os2_pal8.bmp").c_str(), &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<BITMAPINFO*>(0x1234));
}

}  // namespace
