// LoadBitmapData on files ImageMagick writes: colour tables after 40- and
// 124-byte headers, BI_BITFIELDS rows, and the forms it refuses (RLE rows,
// OS/2 headers), each compared with the plain 24-bit file of the same picture.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include "tests/bitmap/bitmap_files.h"
#include "tests/support/bmp_fixture.h"

namespace {

using qxtest::BitmapFixture;

class OutsideFiles : public testing::Test {
 protected:
  void TearDown() override {
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&reference_);
  }
  // Loads a fixture, or a changed copy of it written to a scratch file.
  int Load(const std::string& name, DibSurface* into, void (*edit)(std::vector<uint8_t>&) = nullptr) {
    if (edit == nullptr) return LoadBitmapData(BitmapFixture(name).c_str(), into);
    std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(name));
    edit(bytes);
    const std::string path = qxtest::TempPath("edited.bmp");
    qxtest::WriteFile(path, bytes);
    const int result = LoadBitmapData(path.c_str(), into);
    remove(path.c_str());
    return result;
  }
  DibSurface surface_{}, reference_{};
};

// A fixture, and the change made to a copy of it (none: the file itself).
struct EditedFile {
  const char* file;
  void (*edit)(std::vector<uint8_t>&);
};

void SetOffBits(std::vector<uint8_t>& bytes, uint32_t offBits) { memcpy(&bytes[10], &offBits, 4); }
void SetCompression(std::vector<uint8_t>& bytes, uint32_t compression) {
  memcpy(&bytes[30], &compression, 4);
}

// The colour table is read from where the file has it, after its header of
// whatever size; the record keeps the 40-byte header (biSize 40) and the table.
TEST_F(OutsideFiles, PaletteFilesShowTheColoursOfTheirTable) {
  for (const qxtest::PaletteFixture& f : qxtest::kPaletteFixtures) {
    SCOPED_TRACE(f.file);
    const std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(f.file));
    BITMAPINFOHEADER file = qxtest::FileHeaderOf(bytes);
    ASSERT_EQ(file.biSize, f.headerSize);  // the writer still writes this form
    ASSERT_EQ(file.biBitCount, f.bits);
    ASSERT_EQ(Load(f.file, &surface_), 1);
    ASSERT_EQ(Load(f.reference, &reference_), 1);
    file.biSize = 40;
    EXPECT_EQ(memcmp(&surface_.info->bmiHeader, &file, 40), 0);
    const BITMAPINFOHEADER& ref = reference_.info->bmiHeader;
    int wrong = 0;
    for (int y = 0; y < ref.biHeight; ++y)
      for (int x = 0; x < ref.biWidth; ++x)
        wrong += qxtest::RecordColour(surface_, x, y) != qxtest::RecordColour(reference_, x, y);
    EXPECT_EQ(wrong, 0);
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&reference_);
  }
}

// The colour table follows the file's header whatever its size between 40 and
// 124 bytes (52 and 56: with masks, 64: the larger OS/2 one).
TEST_F(OutsideFiles, TablesFollowHeadersOfEverySize) {
  ASSERT_EQ(Load("ramp_pal8_v5.bmp", &reference_), 1);
  const EditedFile cases[] = {
      {"ramp_pal8_v5.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 52); }},
      {"ramp_pal8_v5.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 56); }},
      {"ramp_pal8_v5.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 64); }},
      {"ramp_pal8_v5.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 108); }},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Load(c.file, &surface_, c.edit), 1);
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(surface_.info->bmiHeader.biSize, 40u);
    ASSERT_EQ(NumOfPalletColors(&surface_.info->bmiHeader), NumOfPalletColors(&reference_.info->bmiHeader));
    EXPECT_EQ(memcmp(surface_.info->bmiColors, reference_.info->bmiColors,
                     4 * size_t{NumOfPalletColors(&reference_.info->bmiHeader)}),
              0);
    EXPECT_EQ(memcmp(surface_.pixels, reference_.pixels, 32 * 12), 0);
    DeleteBitmapData(&surface_);
  }
}

// BI_BITFIELDS files keep their three masks in the record, after its 40-byte
// header and before any table: from a 124-byte header's bytes 40..51, or from
// the 12 bytes after a 40-byte header.
TEST_F(OutsideFiles, BitfieldRecordsHoldTheirMasks) {
  struct Masks {
    const char* file;
    void (*edit)(std::vector<uint8_t>&);
    uint32_t red, green, blue;
  };
  const Masks cases[] = {
      {"ramp_rgb565.bmp", nullptr, 0xF800, 0x07E0, 0x001F},
      {"ramp_argb32.bmp", nullptr, 0xFF0000, 0xFF00, 0xFF},
      {"ramp_rgb565.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 40, 52); }, 0xF800, 0x07E0,
       0x001F},
      {"ramp_argb32.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 56); }, 0xFF0000, 0xFF00,
       0xFF},
  };
  for (const Masks& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(Load(c.file, &surface_, c.edit), 1);
    const BITMAPINFOHEADER& h = surface_.info->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    ASSERT_EQ(h.biCompression, 3u);
    const DWORD* masks = reinterpret_cast<const DWORD*>(surface_.info->bmiColors);
    EXPECT_EQ(masks[0], c.red);
    EXPECT_EQ(masks[1], c.green);
    EXPECT_EQ(masks[2], c.blue);
    DeleteBitmapData(&surface_);
  }
}

// A 124-byte header without a table, and BI_BITFIELDS files with the usual
// masks, load their rows from bfOffBits as before.
TEST_F(OutsideFiles, LargerHeadersAndBitfieldRowsLoad) {
  ASSERT_EQ(Load("ramp_rgb24_v5.bmp", &surface_), 1);
  ASSERT_EQ(Load("ramp_rgb24.bmp", &reference_), 1);
  EXPECT_EQ(surface_.info->bmiHeader.biSize, 40u);
  EXPECT_EQ(memcmp(surface_.pixels, reference_.pixels, 12 * 92), 0);
  DeleteBitmapData(&surface_);
  for (const char* name : {"ramp_rgb565.bmp", "ramp_argb32.bmp"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = qxtest::ReadFile(BitmapFixture(name));
    const BITMAPINFOHEADER file = qxtest::FileHeaderOf(bytes);
    ASSERT_EQ(file.biCompression, static_cast<DWORD>(3));  // BI_BITFIELDS
    ASSERT_EQ(Load(name, &surface_), 1);
    const size_t rows = static_cast<size_t>(BytesPerLine(&file)) * file.biHeight;
    uint32_t offBits;
    memcpy(&offBits, &bytes[10], 4);
    ASSERT_GE(bytes.size(), offBits + rows);
    EXPECT_EQ(memcmp(surface_.pixels, bytes.data() + offBits, rows), 0);
    DeleteBitmapData(&surface_);
  }
}

// Compressed rows and OS/2 headers are refused as a file that is no BMP is.
TEST_F(OutsideFiles, CompressedRowsAndOs2HeadersAreRefused) {
  const EditedFile cases[] = {
      {"ramp_rle8.bmp", nullptr},
      {"ramp_os2_pal8.bmp", nullptr},
      {"ramp_os2_rgb24.bmp", nullptr},
      {"four_pal4_v5.bmp", [](std::vector<uint8_t>& b) { SetCompression(b, 2); }},    // RLE4
      {"ramp_rgb24.bmp", [](std::vector<uint8_t>& b) { SetCompression(b, 4); }},      // JPEG
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    memset(&surface_, 0xAB, sizeof surface_);
    EXPECT_EQ(Load(c.file, &surface_, c.edit), 0);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
  }
}

// A record loaded from a file whose rows start past the 40-byte header and its
// table (a 124-byte header, a gap before bfOffBits) saves as a file that loads
// the same record again: the rows are written where the kept bfOffBits says.
TEST_F(OutsideFiles, SavedRecordsOfLargerHeadersLoadTheSameRows) {
  const EditedFile cases[] = {
      {"ramp_pal8_v5.bmp", nullptr},
      {"four_pal4_v5.bmp", nullptr},
      {"ramp_rgb24_v5.bmp", nullptr},
      {"ramp_pal8_v3.bmp", nullptr},
      {"ramp_rgb565.bmp", nullptr},
      {"ramp_argb32.bmp", nullptr},
      {"ramp_rgb565.bmp", [](std::vector<uint8_t>& b) { qxtest::CutHeader(b, 40, 52); }},
      {"ramp_rgb24.bmp",  // 16 unused bytes before the rows
       [](std::vector<uint8_t>& b) {
         b.insert(b.begin() + 54, 16, 0xEE);
         SetOffBits(b, 54 + 16);
         const uint32_t size = static_cast<uint32_t>(b.size());
         memcpy(&b[2], &size, 4);
       }},
  };
  const std::string path = qxtest::TempPath("saved.bmp");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(Load(c.file, &reference_, c.edit), 1);
    ASSERT_EQ(SaveBitmapData(path.c_str(), &reference_), 1);
    ASSERT_EQ(LoadBitmapData(path.c_str(), &surface_), 1);
    remove(path.c_str());
    const BITMAPINFOHEADER& h = reference_.info->bmiHeader;
    EXPECT_EQ(memcmp(&surface_.fileHeader, &reference_.fileHeader, 14), 0);
    ASSERT_EQ(qxtest::InfoEntries(surface_.info->bmiHeader), qxtest::InfoEntries(h));
    EXPECT_EQ(memcmp(surface_.info, reference_.info, 40 + 4 * qxtest::InfoEntries(h)), 0);
    EXPECT_EQ(memcmp(surface_.pixels, reference_.pixels,
                     static_cast<size_t>(BytesPerLine(&h)) * h.biHeight),
              0);
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&reference_);
  }
}

// An offset past the file's own bfSize, or past the largest a header, masks
// and table can end at (14 + 124 + 12 + 4 x 256), is no place to write rows
// at: the rows follow the table, and the file stays its rows' size.
TEST_F(OutsideFiles, SavedRowsFollowOnlyOffsetsALoaderCanGive) {
  const std::string path = qxtest::TempPath("saved.bmp");
  struct Offset {
    uint32_t offBits, fileSize;
    size_t gap;  // zero bytes the saved file holds before its rows
  };
  const Offset offsets[] = {
      {0x7FFFFFF0, 1000, 0},       {0x7FFFFFF0, 0xFFFFFFFF, 0}, {1u << 20, 0xFFFFFFFF, 0},
      {1175, 0xFFFFFFFF, 0},       {1174, 0xFFFFFFFF, 1120},
  };
  for (const Offset& o : offsets) {
    SCOPED_TRACE(o.offBits);
    static Offset edit;
    edit = o;
    ASSERT_EQ(Load("ramp_rgb24.bmp", &reference_,
                   [](std::vector<uint8_t>& b) {
                     b.resize(100);
                     SetOffBits(b, edit.offBits);
                     memcpy(&b[2], &edit.fileSize, 4);
                   }),
              1);
    ASSERT_EQ(SaveBitmapData(path.c_str(), &reference_), 1);
    const BITMAPINFOHEADER& h = reference_.info->bmiHeader;
    EXPECT_EQ(qxtest::ReadFile(path).size(),
              54u + o.gap + static_cast<size_t>(BytesPerLine(&h)) * h.biHeight);
    remove(path.c_str());
    DeleteBitmapData(&reference_);
  }
}

// bfOffBits 0: the rows follow the header, the masks of a 40-byte BI_BITFIELDS
// header and the colour table, wherever those end.
TEST_F(OutsideFiles, ZeroOffsetReadsRightAfterTheTable) {
  for (const char* name : {"ramp_pal8_v3.bmp", "ramp_pal8_v5.bmp", "four_pal4_v5.bmp",
                           "ramp_rgb24_v5.bmp", "ramp_rgb565.bmp"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Load(name, &reference_), 1);
    ASSERT_EQ(Load(name, &surface_, [](std::vector<uint8_t>& b) { SetOffBits(b, 0); }), 1);
    const BITMAPINFOHEADER& h = reference_.info->bmiHeader;
    EXPECT_EQ(memcmp(surface_.pixels, reference_.pixels,
                     static_cast<size_t>(BytesPerLine(&h)) * h.biHeight),
              0);
    DeleteBitmapData(&surface_);
    DeleteBitmapData(&reference_);
  }
  qxtest::BmpImage masked = qxtest::BmpImage::Make(5, 3, 16, 4);
  masked.info.biCompression = 3;
  masked.colors = {RGBQUAD{0, 0xF8, 0, 0}, RGBQUAD{0xE0, 0x07, 0, 0}, RGBQUAD{0x1F, 0, 0, 0}};
  masked.file.bfOffBits = 0;
  const std::string path = qxtest::TempPath("masked.bmp");
  qxtest::WriteFile(path, masked.Bytes());
  ASSERT_EQ(LoadBitmapData(path.c_str(), &surface_), 1);
  EXPECT_EQ(memcmp(surface_.pixels, masked.pixels.data(), masked.pixels.size()), 0);
  remove(path.c_str());
}

}  // namespace
