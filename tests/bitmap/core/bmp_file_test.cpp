/*
 * Checks the colour count and row stride computed from a bitmap header, then loads, saves and
 * deletes whole files through one DibSurface record. The file tests build a BmpImage, bend its
 * headers or its length, write it out and compare the record or the saved file with those bytes.
 * Three outcomes are kept apart: a file that cannot be opened leaves the record alone, bad headers
 * zero it, and absent table or pixel bytes are read as zero. A load does not release what the
 * record held, so tests that load repeatedly delete in between. The record must be releasable or
 * all zero when a test ends, because TearDown deletes it.
 */
#include <gtest/gtest.h>
#include <string.h>

#include "tests/support/bmp_fixture.h"

namespace {

using qxtest::BmpImage;

// Starts from zeros, so a measure sees only the fields set here.
BITMAPINFOHEADER Header(int width, int bitCount, DWORD clrUsed = 0, WORD planes = 1) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = 1;
  h.biPlanes = planes;
  h.biBitCount = static_cast<WORD>(bitCount);
  h.biClrUsed = clrUsed;
  return h;
}

TEST(BitmapMeasures, ColourTableSize) {
  // A non-zero biClrUsed wins at any depth, even 24 bits with 7. Otherwise 1, 4 and 8 bits give 2,
  // 16 and 256 entries and other depths give none. The result is a WORD: 0x10005 comes back as 5.
  const struct {
    int bits;
    DWORD used;
    WORD expected;
  } cases[] = {{8, 0, 256}, {8, 20, 20}, {24, 0, 0}, {1, 0, 2}, {4, 0, 16},
               {16, 0, 0},  {32, 0, 0},  {0, 0, 0},  {24, 7, 7}, {8, 0x10005, 5}};
  for (const auto& c : cases) {
    const BITMAPINFOHEADER h = Header(1, c.bits, c.used);
    EXPECT_EQ(NumOfPalletColors(&h), c.expected) << c.bits << " bits, " << c.used << " used";
  }
}

TEST(BitmapMeasures, RowStride) {
  // The values follow ((width * planes * bits + 31) >> 5) * 4. Width 5 at 24 bits: 120 + 31 = 151,
  // >> 5 is 4, so 16 bytes. Width -2: -48 + 31 = -17, and the shift rounds down to -1, giving -4,
  // where a division by 32 would give 0.
  const struct {
    int width, bits;
    WORD planes;
    int expected;
  } cases[] = {{1, 24, 1, 4},  {4, 24, 1, 12}, {5, 24, 1, 16}, {10, 24, 1, 32},
               {33, 1, 1, 8},  {3, 8, 1, 4},   {2, 24, 2, 12}, {0, 24, 1, 0},
               {-2, 24, 1, -4}};  // the signed shift of a negative product
  for (const auto& c : cases) {
    const BITMAPINFOHEADER h = Header(c.width, c.bits, 0, c.planes);
    EXPECT_EQ(BytesPerLine(&h), c.expected) << c.width << " x " << c.bits;
  }
}

class BmpFile : public testing::Test {
 protected:
  // Deleting an all-zero record does nothing, so tests that have already deleted need no special
  // care.
  void TearDown() override { DeleteBitmapData(&surface_); }
  DibSurface surface_{};
};

TEST_F(BmpFile, LoadsHeadersTableAndRows) {
  // 24 bits has no colour table and 8 bits has one, which moves the pixels and adds a block part
  // to compare.
  for (int bits : {24, 8}) {
    BmpImage image = BmpImage::Make(7, 5, bits, 3);
    image.gap = 6;  // pixels start where bfOffBits says, not after the table
    // Kept in step with the gap; with only one of the two changed, the header would point at the
    // wrong bytes.
    image.file.bfOffBits += 6;
    const std::string path = qxtest::TempPath("load.bmp");
    qxtest::WriteFile(path, image.Bytes());
    ASSERT_EQ(LoadBitmapData(path.c_str(), &surface_), 1);
    // The 14 bytes are the packed file header, the 40 below the info header; both are kept
    // unchanged from the file.
    EXPECT_EQ(memcmp(&surface_.fileHeader, &image.file, 14), 0);
    EXPECT_EQ(memcmp(&surface_.info->bmiHeader, &image.info, 40), 0);
    if (!image.colors.empty()) {
      EXPECT_EQ(memcmp(surface_.info->bmiColors, image.colors.data(), 4 * image.colors.size()), 0);
    }
    EXPECT_EQ(memcmp(surface_.pixels, image.pixels.data(), image.pixels.size()), 0);
    // A plain load makes memory blocks only, with no GDI objects.
    EXPECT_EQ(surface_.bitmap, nullptr);
    EXPECT_EQ(surface_.dc, nullptr);
    // Needed before the next round: loading over a filled record would lose its blocks.
    DeleteBitmapData(&surface_);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
  }
}

// With bfOffBits 0 the position is worked out: a 24-bit image has no table, so the rows start at
// 14 + 40 = 54.
TEST_F(BmpFile, ZeroOffsetReadsStraightAfterTheHeaders) {
  BmpImage image = BmpImage::Make(4, 3, 24, 9);
  image.file.bfOffBits = 0;
  const std::string path = qxtest::TempPath("off0.bmp");
  qxtest::WriteFile(path, image.Bytes());
  ASSERT_EQ(LoadBitmapData(path.c_str(), &surface_), 1);
  EXPECT_EQ(memcmp(surface_.pixels, image.pixels.data(), image.pixels.size()), 0);
}

TEST_F(BmpFile, SaveWritesBackTheSameBytes) {
  // Nine pixels at 8 bits take 12 bytes a row, so the comparison of whole files covers the padding
  // too.
  BmpImage image = BmpImage::Make(9, 4, 8, 5);
  image.file.bfSize = 12345;  // kept as it stands, not recomputed
  const std::string in = qxtest::TempPath("in.bmp"), out = qxtest::TempPath("out.bmp");
  qxtest::WriteFile(in, image.Bytes());
  ASSERT_EQ(LoadBitmapData(in.c_str(), &surface_), 1);
  ASSERT_EQ(SaveBitmapData(out.c_str(), &surface_), 1);
  EXPECT_EQ(qxtest::ReadFile(out), image.Bytes());
}

// An image of width or height 0 has no pixel bytes: it loads, and saves back
// as the same file.
TEST_F(BmpFile, ImagesWithoutPixelsLoadAndSaveBack) {
  // A width of 0 makes the stride 0 and a height of 0 the row count, so both products are 0 while
  // the headers still have to survive the round trip.
  const struct { int width, height; } cases[] = {{5, 0}, {0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const BmpImage image = BmpImage::Make(c.width, c.height, 24, 4);
    const std::string in = qxtest::TempPath("none.bmp"), out = qxtest::TempPath("none_out.bmp");
    qxtest::WriteFile(in, image.Bytes());
    ASSERT_EQ(LoadBitmapData(in.c_str(), &surface_), 1);
    EXPECT_EQ(memcmp(&surface_.info->bmiHeader, &image.info, 40), 0);
    ASSERT_EQ(SaveBitmapData(out.c_str(), &surface_), 1);
    EXPECT_EQ(qxtest::ReadFile(out), image.Bytes());
    DeleteBitmapData(&surface_);
  }
}

TEST_F(BmpFile, RefusedFilesLeaveAnAllZeroRecord) {
  // Six pixels at 24 bits are 18 bytes, padded to 20; 4 rows make 80, and with 54 bytes of headers
  // the file is 134 long. Cutting 100 leaves 34 bytes, cutting 81 leaves 53, one less than the
  // headers need. The width 0x20000000 times 24 is 3 * 2^32, which is 0 in 32 bits and would pass
  // for an empty image. 40000 by 40000 needs 4,800,000,000 bytes.
  const BmpImage good = BmpImage::Make(6, 4, 24, 2);
  struct Case {
    const char* name;
    void (*edit)(BmpImage&);
    size_t cut;  // bytes removed from the end
  } cases[] = {
      {"wrong mark", [](BmpImage& i) { i.file.bfType = 0x4D43; }, 0},
      {"reserved 1", [](BmpImage& i) { i.file.bfReserved1 = 1; }, 0},
      {"reserved 2", [](BmpImage& i) { i.file.bfReserved2 = 0x100; }, 0},
      {"negative height", [](BmpImage& i) { i.info.biHeight = -4; }, 0},
      {"huge height", [](BmpImage& i) { i.info.biHeight = 0x7FFFFFFF; }, 0},
      {"stride product wraps", [](BmpImage& i) { i.info.biWidth = 0x20000000; }, 0},
      {"size past 2 GiB", [](BmpImage& i) { i.info.biWidth = 40000; i.info.biHeight = 40000; }, 0},
      {"headers only half there", [](BmpImage&) {}, 100},
      {"info header one byte short", [](BmpImage&) {}, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpImage image = good;
    c.edit(image);
    std::vector<uint8_t> bytes = image.Bytes();
    // Guards the unsigned subtraction, which would turn into a huge length if a case cut more than
    // there is.
    bytes.resize(bytes.size() > c.cut ? bytes.size() - c.cut : 0);
    const std::string path = qxtest::TempPath("bad.bmp");
    qxtest::WriteFile(path, bytes);
    // The fill stands for an uninitialised record. A load that tried to release these values would
    // fault, and one that left any of them behind fails the zero check.
    memset(&surface_, 0xAB, sizeof surface_);  // overwritten, not released
    EXPECT_EQ(LoadBitmapData(path.c_str(), &surface_), 0);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
  }
}

// A file shorter than its headers promise loads; the bytes it lacks are zero.
TEST_F(BmpFile, ShortFilesLoadWithTheMissingBytesZero) {
  // The 24-bit files are 134 bytes, as 54 + 80. The 8-bit ones are 54 + 1024 + 32 = 1110: cutting
  // 824 leaves 286, so 58 table entries remain and no pixels. With biClrUsed 300 the table wants
  // 1200 bytes from offset 54, so it runs over the pixel bytes at 1078 and past the end, while the
  // rows are still read from 1078.
  struct Case {
    const char* name;
    int bits;
    void (*edit)(BmpImage&);
    size_t cut;  // bytes removed from the end
  } cases[] = {
      {"last row without its padding", 24, [](BmpImage&) {}, 2},
      {"last row and a half missing", 24, [](BmpImage&) {}, 30},
      {"only the headers", 24, [](BmpImage&) {}, 80},
      {"offset past the end", 24, [](BmpImage& i) { i.file.bfOffBits = 1000; }, 0},
      {"zero offset, pixels cut", 24, [](BmpImage& i) { i.file.bfOffBits = 0; }, 7},
      {"colour table cut", 8, [](BmpImage&) {}, 24 + 4 * 200},
      {"table longer than the file", 8, [](BmpImage& i) { i.info.biClrUsed = 300; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpImage image = BmpImage::Make(6, 4, c.bits, 2);
    c.edit(image);
    const std::vector<uint8_t> full = image.Bytes();
    std::vector<uint8_t> bytes = full;
    bytes.resize(bytes.size() - c.cut);
    const std::string path = qxtest::TempPath("short.bmp");
    qxtest::WriteFile(path, bytes);
    ASSERT_EQ(LoadBitmapData(path.c_str(), &surface_), 1);
    // Refers into the loaded block, so it is valid only until the delete at the end of the round.
    const BITMAPINFOHEADER& h = surface_.info->bmiHeader;
    EXPECT_EQ(memcmp(&h, &image.info, 40), 0);
    // What the file holds, then zero: the colour table from offset 54 and the
    // rows from bfOffBits (or after the table).
    const uint32_t colors = NumOfPalletColors(&h);
    const size_t rows = static_cast<size_t>(BytesPerLine(&h)) * h.biHeight;
    // The same choice the load has to make: the stored offset, or straight after the table when it
    // is 0.
    const size_t offBits = image.file.bfOffBits != 0 ? image.file.bfOffBits : 54 + 4 * colors;
    const BYTE* table = reinterpret_cast<const BYTE*>(surface_.info->bmiColors);
    // The table and the rows are checked apart because each has its own start, and either can lie
    // partly or wholly past the end of the file.
    for (size_t i = 0; i < 4 * colors; ++i)
      ASSERT_EQ(table[i], 54 + i < bytes.size() ? bytes[54 + i] : 0) << "table byte " << i;
    for (size_t i = 0; i < rows; ++i)
      ASSERT_EQ(surface_.pixels[i], offBits + i < bytes.size() ? bytes[offBits + i] : 0)
          << "pixel byte " << i;
    DeleteBitmapData(&surface_);
    remove(path.c_str());
  }
}

// Unlike a refused file, one that does not open leaves even junk in the record unchanged, so a
// caller keeps what it had.
TEST_F(BmpFile, MissingFileLeavesTheRecordAsItWas) {
  memset(&surface_, 0x5A, sizeof surface_);
  DibSurface before = surface_;
  EXPECT_EQ(LoadBitmapData(qxtest::TempPath("absent.bmp").c_str(), &surface_), 0);
  EXPECT_EQ(memcmp(&before, &surface_, sizeof before), 0);
  // The filled pointers are not real blocks, so they are cleared before TearDown deletes the
  // record.
  memset(&surface_, 0, sizeof surface_);
}

TEST_F(BmpFile, SaveRefusesUnmarkedRecordsAndCreatesNoFile) {
  const std::string path = qxtest::TempPath("never.bmp");
  // The zeroed record has no type mark, so the save stops before it opens the target; an existing
  // file would not be emptied either.
  EXPECT_EQ(SaveBitmapData(path.c_str(), &surface_), 0);
  EXPECT_FALSE(qxtest::FileExists(path));
  // 19778 is 0x4D42, the letters "BM". The mark alone is not enough: the info and pixel pointers
  // are still null.
  surface_.fileHeader.bfType = 19778;  // marked but without blocks
  EXPECT_EQ(SaveBitmapData(path.c_str(), &surface_), 0);
  EXPECT_FALSE(qxtest::FileExists(path));
  memset(&surface_, 0, sizeof surface_);
}

TEST_F(BmpFile, DeleteTwiceDoesNothingTheSecondTime) {
  const std::string path = qxtest::TempPath("twice.bmp");
  qxtest::WriteFile(path, BmpImage::Make(3, 3, 24, 1).Bytes());
  ASSERT_EQ(LoadBitmapData(path.c_str(), &surface_), 1);
  // The delete zeroes the record, and that is what makes the second call, and a third from
  // TearDown, harmless.
  EXPECT_EQ(DeleteBitmapData(&surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
  EXPECT_EQ(DeleteBitmapData(&surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
}

}  // namespace
