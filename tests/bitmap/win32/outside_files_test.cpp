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
  // Pixels of the section whose dc or record table shows another colour than
  // the plain 24-bit record.
  int WrongColours() const {
    const BITMAPINFOHEADER& h = plain_.info->bmiHeader;
    int wrong = 0;
    for (int y = 0; y < h.biHeight; ++y)
      for (int x = 0; x < h.biWidth; ++x) {
        const uint32_t c = qxtest::RecordColour(plain_, x, y);
        wrong += GetPixel(surface_.dc, x, y) != RGB(c >> 16, (c >> 8) & 255, c & 255);
        wrong += qxtest::RecordColour(surface_, x, y) != c;  // the record's table too
      }
    return wrong;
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
    EXPECT_EQ(WrongColours(), 0);
    EXPECT_EQ(surface_.info->bmiHeader.biSize, 40u);
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&plain_);
  }
}

// A 56-byte header (with masks, over BI_RGB rows) has its table after it, for
// the section GDI makes and the record's table alike.
TEST_F(OutsideFilesGdi, SectionsOfA56ByteHeaderShowTheirTable) {
  std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture("ramp_pal8_v5.bmp"));
  qxtest::CutHeader(bytes, 56);
  const std::string path = qxtest::TempPath("v3.bmp");
  qxtest::WriteFile(path, bytes);
  ASSERT_EQ(LoadBitmapData(BitmapFixture("ramp_rgb24.bmp").c_str(), &plain_), 1);
  struct Loader {
    const char* name;
    int (*load)(HDC, const std::string&, const std::vector<uint8_t>&, DibSurface*);
  };
  const Loader loaders[] = {
      {"file", [](HDC dc, const std::string& p, const std::vector<uint8_t>&, DibSurface* s) {
         return LoadDIBSection(dc, p.c_str(), s);
       }},
      {"image", [](HDC dc, const std::string&, const std::vector<uint8_t>& b, DibSurface* s) {
         return LoadDIBSectionIndirect(dc, b.data(), s);
       }},
  };
  for (const Loader& l : loaders) {
    SCOPED_TRACE(l.name);
    ASSERT_EQ(l.load(screen_, path, bytes, &surface_), 1);
    EXPECT_EQ(surface_.info->bmiHeader.biSize, 40u);
    EXPECT_EQ(WrongColours(), 0);
    DeleteBitmapData(&surface_);
  }
  remove(path.c_str());
}

// The record of a BI_BITFIELDS file, from either loader, is a BITMAPINFO GDI
// draws from: its masks follow the 40-byte header, so the colours drawn are
// the picture's (5-6-5 keeps each channel within 8 of it).
TEST_F(OutsideFilesGdi, BitfieldRecordsDrawTheirColours) {
  ASSERT_EQ(LoadBitmapData(BitmapFixture("ramp_rgb24.bmp").c_str(), &plain_), 1);
  const BITMAPINFOHEADER& ref = plain_.info->bmiHeader;
  DibSurface target{};
  ASSERT_EQ(BufferDIBSection(screen_, ref.biWidth, ref.biHeight, 24, nullptr, &target), 1);
  for (const char* name : {"ramp_rgb565.bmp", "ramp_argb32.bmp"}) {
    for (bool section : {false, true}) {
      SCOPED_TRACE(testing::Message() << name << (section ? " section" : " plain"));
      const std::string path = BitmapFixture(name);
      ASSERT_EQ(section ? LoadDIBSection(screen_, path.c_str(), &surface_)
                        : LoadBitmapData(path.c_str(), &surface_),
                1);
      const BITMAPINFOHEADER& h = surface_.info->bmiHeader;
      ASSERT_EQ(h.biCompression, static_cast<DWORD>(BI_BITFIELDS));
      memset(target.pixels, 0x55, static_cast<size_t>(BytesPerLine(&ref)) * ref.biHeight);
      ASSERT_EQ(SetDIBitsToDevice(target.dc, 0, 0, h.biWidth, h.biHeight, 0, 0, 0, h.biHeight,
                                  surface_.pixels, surface_.info, DIB_RGB_COLORS),
                h.biHeight);
      int wrong = 0;
      for (int y = 0; y < ref.biHeight; ++y)
        for (int x = 0; x < ref.biWidth; ++x) {
          const uint32_t want = qxtest::RecordColour(plain_, x, y);
          const uint32_t got = qxtest::RecordColour(target, x, y);
          for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((want >> shift) & 255) - ((got >> shift) & 255);
            wrong += d < -8 || d > 8;
          }
        }
      EXPECT_EQ(wrong, 0);
      DeleteBitmapData(&surface_);
    }
  }
  DeleteBitmapData(&target);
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
// 40-byte header, the masks of a BI_BITFIELDS header (its bytes 40..51) and
// the table from where the file has it. An RLE file's header and table are
// what it holds; an OS/2 header is none to give.
TEST_F(OutsideFilesGdi, HeaderBlocksOfOutsideFiles) {
  for (const char* name : {"ramp_pal8_v5.bmp", "four_pal4_v5.bmp", "ramp_rgb24_v5.bmp",
                           "ramp_rle8.bmp", "ramp_rgb565.bmp", "ramp_argb32.bmp"}) {
    SCOPED_TRACE(name);
    BITMAPINFO* info = nullptr;
    ASSERT_EQ(LoadBitmapInfo(BitmapFixture(name).c_str(), &info), 1);
    const std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(name));
    BITMAPINFOHEADER file = qxtest::FileHeaderOf(bytes);
    const size_t masks = 4 * (qxtest::InfoEntries(file) - NumOfPalletColors(&file));
    const size_t table = 4 * size_t{NumOfPalletColors(&file)};
    const size_t tableStart = 14 + file.biSize;
    file.biSize = 40;
    EXPECT_EQ(memcmp(&info->bmiHeader, &file, 40), 0);
    ASSERT_GE(bytes.size(), tableStart + table);
    const BYTE* entries = reinterpret_cast<const BYTE*>(info->bmiColors);
    EXPECT_EQ(memcmp(entries, bytes.data() + 54, masks), 0);
    EXPECT_EQ(memcmp(entries + masks, bytes.data() + tableStart, table), 0);
    free(info);  // handed out for good; the test tidies its own copy
  }
  BITMAPINFO* untouched = reinterpret_cast<BITMAPINFO*>(0x1234);
  EXPECT_EQ(LoadBitmapInfo(BitmapFixture("ramp_os2_pal8.bmp").c_str(), &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<BITMAPINFO*>(0x1234));
}

}  // namespace
