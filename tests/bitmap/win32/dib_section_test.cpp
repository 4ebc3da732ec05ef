// DIB-section records against Wine's real GDI, with counting doubles around
// the GDI entries so that every created object is seen released.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "platform/user.h"
#include "qx_utility.h"
#include "tests/support/bmp_fixture.h"

namespace {

using qxtest::BmpImage;

// Runs the DIB-section makers and loaders against real GDI and checks the record they fill, the
// pixels GDI shows and what happens on refusal. Calls go through replaceable entries in qx::gdi,
// qx::user and qx::kernel; the doubles here forward to the real function, or fail on purpose, and
// note the call in globals. The fixture resets its counts and captured box before a test, and
// afterwards compares objects created with objects released and boxes shown with boxes expected.
// Tests that provoke a message box must therefore raise expectedBoxes_ themselves.
struct GdiCounts {
  int sections = 0, dcs = 0, deletedDCs = 0, deletedObjects = 0;
  // Starts at a value that is no usage, because DIB_RGB_COLORS is 0 and a zero start would pass
  // even if creation was never reached.
  UINT lastUsage = ~0u;
};
GdiCounts counts;

// Only a section that was really made is counted, so a failed creation does not upset the balance
// checked in TearDown. The usage is noted either way.
HBITMAP WINAPI CountingCreateDIBSection(HDC dc, const BITMAPINFO* bi, UINT usage, void** bits,
                                        HANDLE section, DWORD offset) {
  HBITMAP b = CreateDIBSection(dc, bi, usage, bits, section, offset);
  if (b != nullptr) ++counts.sections;
  counts.lastUsage = usage;
  return b;
}
HDC WINAPI CountingCreateCompatibleDC(HDC dc) {
  HDC d = CreateCompatibleDC(dc);
  if (d != nullptr) ++counts.dcs;
  return d;
}
BOOL WINAPI CountingDeleteDC(HDC dc) {
  const BOOL ok = DeleteDC(dc);
  if (ok) ++counts.deletedDCs;
  return ok;
}
// Counts only deletions made through qx::gdi. A test that calls DeleteObject directly, as the
// LoadBitmapImage tests do, leaves the balance alone.
BOOL WINAPI CountingDeleteObject(HGDIOBJ object) {
  const BOOL ok = DeleteObject(object);
  if (ok) ++counts.deletedObjects;
  return ok;
}

struct Box {
  std::string text, caption;
  UINT type = 0;
  int shown = 0;
  // A non-null start lets a later check for a null owner prove that the call passed null.
  HWND owner = reinterpret_cast<HWND>(1);
};
Box box;
// Answers at once without opening a window, so a test cannot hang on a dialog. Null strings become
// empty ones, since a std::string must not be built from null.
int WINAPI CaptureMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  box.owner = owner;
  box.text = text != nullptr ? text : "";
  box.caption = caption != nullptr ? caption : "";
  box.type = type;
  ++box.shown;
  return IDOK;
}

class DibSection : public testing::Test {
 protected:
  // The counts and the box are globals that outlive a test, so they are cleared here before
  // anything is created.
  void SetUp() override {
    counts = GdiCounts{};
    box = Box{};
    screen_ = GetDC(nullptr);
  }
  void TearDown() override {
    // The record must be released before the counts are compared. A test that already released it
    // leaves a zeroed record, for which this call releases nothing more.
    DeleteBitmapData(&surface_);
    ReleaseDC(nullptr, screen_);
    // Every object a maker created was released by DeleteBitmapData.
    EXPECT_EQ(counts.sections, counts.deletedObjects);
    EXPECT_EQ(counts.dcs, counts.deletedDCs);
    // With the default of 0, a box that a test did not announce fails that test.
    EXPECT_EQ(box.shown, expectedBoxes_);
  }
  std::string WriteImage(const BmpImage& image) {
    const std::string path = qxtest::TempPath("dib.bmp");
    qxtest::WriteFile(path, image.Bytes());
    return path;
  }

  // As members, the overrides are in place before SetUp runs and last until after TearDown, so the
  // final DeleteBitmapData is counted too.
  qx::ScopedOverride<decltype(qx::gdi.CreateDIBSection)> create_{qx::gdi.CreateDIBSection,
                                                                 &CountingCreateDIBSection};
  qx::ScopedOverride<decltype(qx::gdi.CreateCompatibleDC)> createDC_{qx::gdi.CreateCompatibleDC,
                                                                     &CountingCreateCompatibleDC};
  qx::ScopedOverride<decltype(qx::gdi.DeleteDC)> deleteDC_{qx::gdi.DeleteDC, &CountingDeleteDC};
  qx::ScopedOverride<decltype(qx::gdi.DeleteObject)> deleteObject_{qx::gdi.DeleteObject,
                                                                   &CountingDeleteObject};
  qx::ScopedOverride<decltype(qx::user.MessageBoxA)> messageBox_{qx::user.MessageBoxA,
                                                                 &CaptureMessageBox};
  HDC screen_ = nullptr;
  // Starts zeroed, so TearDown can release it even if a test never fills it.
  DibSurface surface_{};
  int expectedBoxes_ = 0;
};

TEST_F(DibSection, WorkSurfaceOf24Bits) {
  ASSERT_EQ(BufferDIBSection(screen_, 100, 50, 24, nullptr, &surface_), 1);
  EXPECT_EQ(surface_.fileHeader.bfType, qx::kBmpMark);
  // The rows start after the 14-byte file header and the 40-byte info header. A row is 100 * 3 =
  // 300 bytes, already a multiple of four, so the file size is 54 + 50 * 300 = 15054.
  EXPECT_EQ(surface_.fileHeader.bfOffBits, 54u);
  EXPECT_EQ(surface_.fileHeader.bfSize, 15054u);
  const BITMAPINFOHEADER& h = surface_.info->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 100);
  EXPECT_EQ(h.biHeight, 50);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(h.biSizeImage, 0u);
  EXPECT_EQ(h.biClrUsed, 0u);
  ASSERT_NE(surface_.pixels, nullptr);
  // The section has to be selected into the dc, or drawing through it would not reach the pixels.
  EXPECT_EQ(GetCurrentObject(surface_.dc, OBJ_BITMAP), surface_.bitmap);
  // GDI draws through the dc into the rows the library addresses: image row
  // 0 is the last row in memory.
  ASSERT_NE(SetPixel(surface_.dc, 3, 0, RGB(10, 20, 30)), static_cast<COLORREF>(-1));
  // GDI may batch drawing calls; the flush completes them before the memory is read directly.
  GdiFlush();
  // Row 0 of 50 lies 49 rows of 300 bytes in, and x = 3 adds 9 bytes.
  const BYTE* top = surface_.pixels + 49 * 300 + 9;
  // Bytes in memory run blue, green, red, the reverse of the RGB() arguments.
  EXPECT_EQ(top[0], 30);
  EXPECT_EQ(top[1], 20);
  EXPECT_EQ(top[2], 10);
}

TEST_F(DibSection, WorkSurfaceOf8BitsKeepsItsColours) {
  RGBQUAD table[256];
  // The channels differ within an entry, so swapped channels or shifted entries would show: entry
  // 10 is blue 10, green 245, red 5.
  for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  ASSERT_EQ(BufferDIBSection(screen_, 10, 4, 8, table, &surface_), 1);
  // 14 + 40 + 256 * 4 = 1078. Rows of 10 pixels pad to 12 bytes, which gives the 12 * 4 in the
  // next check.
  EXPECT_EQ(surface_.fileHeader.bfOffBits, 1078u);
  EXPECT_EQ(surface_.fileHeader.bfSize, 1078u + 12 * 4);
  EXPECT_EQ(memcmp(surface_.info->bmiColors, table, sizeof table), 0);
  EXPECT_EQ(NumOfPalletColors(&surface_.info->bmiHeader), 256);
}

TEST_F(DibSection, LoadedFileSavesBackByteForByte) {
  for (int bits : {24, 8}) {
    // Width 13 needs padding at both depths: 39 bytes become 40 at 24 bits, and 13 become 16 at 8
    // bits.
    const BmpImage image = BmpImage::Make(13, 7, bits, 21);
    const std::string in = WriteImage(image), out = qxtest::TempPath("back.bmp");
    ASSERT_EQ(LoadDIBSection(screen_, in.c_str(), &surface_), 1) << bits;
    EXPECT_NE(surface_.bitmap, nullptr);
    EXPECT_NE(surface_.dc, nullptr);
    EXPECT_EQ(memcmp(surface_.pixels, image.pixels.data(), image.pixels.size()), 0);
    ASSERT_EQ(SaveBitmapData(out.c_str(), &surface_), 1);
    EXPECT_EQ(qxtest::ReadFile(out), image.Bytes()) << bits;
    // Releases the section and dc before the next depth is loaded into the same record.
    DeleteBitmapData(&surface_);
  }
}

TEST_F(DibSection, LoadsFromAnImageInMemory) {
  BmpImage image = BmpImage::Make(5, 3, 24, 8);
  // Ten bytes between headers and rows move the offset from 54 to 64. A loader that assumed rows
  // directly after the headers would copy the gap instead.
  image.gap = 10;
  image.file.bfOffBits += 10;
  const std::vector<uint8_t> bytes = image.Bytes();
  ASSERT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 1);
  EXPECT_EQ(memcmp(&surface_.fileHeader, bytes.data(), 14), 0);
  EXPECT_EQ(memcmp(surface_.info, bytes.data() + 14, 40), 0);
  EXPECT_EQ(memcmp(surface_.pixels, image.pixels.data(), image.pixels.size()), 0);
  // GDI sees the same pixels through the record's dc (bottom-up row 0 is image row 2).
  const BYTE* p = image.pixels.data();
  EXPECT_EQ(GetPixel(surface_.dc, 0, 2), RGB(p[2], p[1], p[0]));
}

TEST_F(DibSection, RefusalsAndMissingFiles) {
  // A nonzero pattern makes any write to the record visible. These bytes are not real handles, so
  // the record is zeroed again before anything could try to release them.
  memset(&surface_, 0x33, sizeof surface_);
  const DibSurface before = surface_;
  EXPECT_EQ(LoadDIBSection(screen_, qxtest::TempPath("none.bmp").c_str(), &surface_), 0);
  EXPECT_EQ(memcmp(&before, &surface_, sizeof before), 0);  // untouched
  memset(&surface_, 0, sizeof surface_);

  const struct {
    const char* name;
    void (*edit)(BmpImage&);
    // Bytes taken off the end of the file. If the image is no longer than this, 20 bytes are kept
    // instead: the 194-byte image with a cut of 1000 keeps its file header and six bytes of the
    // next one.
    size_t cut;
    bool headerFault;  // also refused from memory, where the length is unknown
  } cases[] = {
      {"wrong mark", [](BmpImage& i) { i.file.bfType = 0x1234; }, 0, true},
      {"reserved word", [](BmpImage& i) { i.file.bfReserved2 = 9; }, 0, true},
      {"negative height", [](BmpImage& i) { i.info.biHeight = -7; }, 0, true},
      {"stride product wraps", [](BmpImage& i) { i.info.biWidth = 0x40000000; }, 0, false},
      {"rows past 2 GiB", [](BmpImage& i) { i.info.biWidth = i.info.biHeight = 40000; }, 0, false},
      {"negative width", [](BmpImage& i) { i.info.biWidth = -6; }, 0, false},
      {"pixels cut short", [](BmpImage&) {}, 3, false},
      {"offset past the end", [](BmpImage& i) { i.file.bfOffBits = 5000; }, 0, false},
      {"only a file header", [](BmpImage&) {}, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmpImage image = BmpImage::Make(6, 7, 24, 4);
    c.edit(image);
    std::vector<uint8_t> bytes = image.Bytes();
    bytes.resize(bytes.size() > c.cut ? bytes.size() - c.cut : 20);
    const std::string path = qxtest::TempPath("bad.bmp");
    qxtest::WriteFile(path, bytes);
    EXPECT_EQ(LoadDIBSection(screen_, path.c_str(), &surface_), 0);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
    // The other cases stay out of the memory loader here. Odd sizes would get as far as GDI and
    // raise a box this test does not expect, and a shortened buffer would be read past its end.
    if (c.headerFault) {
      EXPECT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 0);
      EXPECT_TRUE(qxtest::IsAllZero(surface_));
    }
  }

  // An empty file opens but holds no headers: refused, and the record zeroed.
  const std::string empty = qxtest::TempPath("empty.bmp");
  qxtest::WriteFile(empty, {});
  // Plants nonzero fields, so the zero check below cannot pass merely because the record was zero
  // beforehand.
  surface_.fileHeader.bfType = qx::kBmpMark;
  surface_.fileHeader.bfSize = 99;
  EXPECT_EQ(LoadDIBSection(screen_, empty.c_str(), &surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
}

TEST_F(DibSection, DeleteTwiceReleasesOnce) {
  ASSERT_EQ(BufferDIBSection(screen_, 8, 8, 24, nullptr, &surface_), 1);
  // Both handles are copied first because the release clears them from the record.
  const HBITMAP bitmap = surface_.bitmap;
  const HDC dc = surface_.dc;
  EXPECT_EQ(DeleteBitmapData(&surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
  // GetObjectType gives 0 for a handle that no longer names an object, which shows that GDI itself
  // let go of it.
  EXPECT_EQ(GetObjectType(bitmap), 0u);
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(DeleteBitmapData(&surface_), 0);
  EXPECT_EQ(counts.deletedObjects, 1);
  EXPECT_EQ(counts.deletedDCs, 1);
}

TEST_F(DibSection, ManyLoadDeleteCyclesLeaveNoObjects) {
  const std::string path = WriteImage(BmpImage::Make(32, 16, 8, 2));
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(LoadDIBSection(screen_, path.c_str(), &surface_), 1);
    DeleteBitmapData(&surface_);
    ASSERT_EQ(BufferDIBSection(screen_, 64, 64, 24, nullptr, &surface_), 1);
    DeleteBitmapData(&surface_);
  }
  // Two sections in each of 50 rounds; TearDown then requires the same number of deletions.
  EXPECT_EQ(counts.sections, 100);
}

// Every maker hands GDI the colour table as the RGB colours it holds, at
// every depth, so GDI draws through the dc in the table's colours.
TEST_F(DibSection, SectionsAreMadeWithRgbColourTables) {
  for (int bits : {8, 4, 24}) {
    SCOPED_TRACE(bits);
    // Reset before each maker, or the value left by the previous one would satisfy the check.
    counts.lastUsage = ~0u;
    ASSERT_EQ(BufferDIBSection(screen_, 6, 2, bits, nullptr, &surface_), 1);
    EXPECT_EQ(counts.lastUsage, static_cast<UINT>(DIB_RGB_COLORS));
    DeleteBitmapData(&surface_);
    const std::vector<uint8_t> bytes = BmpImage::Make(6, 2, bits, 3).Bytes();
    counts.lastUsage = ~0u;
    ASSERT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 1);
    EXPECT_EQ(counts.lastUsage, static_cast<UINT>(DIB_RGB_COLORS));
    DeleteBitmapData(&surface_);
  }
  // A 24-bit image with a table of its own (biClrUsed) keeps it in the record.
  BmpImage image = BmpImage::Make(6, 2, 24, 3);
  // Two entries take 8 bytes, so the rows move from 54 to 62 and the block compared below is 40 +
  // 8 = 48 bytes.
  image.info.biClrUsed = 2;
  image.colors.resize(2);
  image.file.bfOffBits += 8;
  const std::vector<uint8_t> bytes = image.Bytes();
  ASSERT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 1);
  EXPECT_EQ(memcmp(surface_.info, bytes.data() + 14, 48), 0);
  DeleteBitmapData(&surface_);

  RGBQUAD table[256] = {};
  table[0] = RGBQUAD{0x10, 0x20, 0xF0, 0};  // red-ish, blue 0x10
  table[1] = RGBQUAD{0xC0, 0x40, 0x00, 0};
  ASSERT_EQ(BufferDIBSection(screen_, 4, 1, 8, table, &surface_), 1);
  // Stores palette indexes straight into memory. The image has a single row, so no row flip is
  // involved in the GetPixel checks.
  surface_.pixels[0] = 0;
  surface_.pixels[1] = 1;
  GdiFlush();
  EXPECT_EQ(GetPixel(surface_.dc, 0, 0), RGB(0xF0, 0x20, 0x10));
  EXPECT_EQ(GetPixel(surface_.dc, 1, 0), RGB(0x00, 0x40, 0xC0));
}

// Sets the error code that the loader turns into text, and leaves the bits pointer unwritten.
HBITMAP WINAPI FailingCreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

// Global like the other counters but not reset by SetUp, so the test that reads it clears it
// first.
int freedTexts;
HLOCAL WINAPI CountingLocalFree(HLOCAL block) {
  ++freedTexts;
  return LocalFree(block);
}

TEST_F(DibSection, FailedCreationShowsTheSystemTextOnLoadOnly) {
  // Replaces the fixture's counting double for this test, so no section is counted. Any dc made
  // along the way must still be released for TearDown to pass.
  qx::ScopedOverride guard(qx::gdi.CreateDIBSection, &FailingCreateDIBSection);
  qx::ScopedOverride localFree(qx::kernel.LocalFree, &CountingLocalFree);
  freedTexts = 0;
  const std::string path = WriteImage(BmpImage::Make(4, 4, 24, 1));
  EXPECT_EQ(LoadDIBSection(screen_, path.c_str(), &surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION));
  char expected[512] = {};
  // Asks the system for the same message at run time, so the comparison does not depend on the
  // wording or language installed. It fills a local buffer, which adds nothing to freedTexts.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ERROR_NOT_ENOUGH_MEMORY, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), expected,
                 sizeof expected, nullptr);
  EXPECT_EQ(box.text, expected);
  EXPECT_FALSE(box.text.empty());
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(freedTexts, 1);  // the system's text is handed back
  // A work surface reports the same failure by its result alone.
  EXPECT_EQ(BufferDIBSection(screen_, 4, 4, 24, nullptr, &surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
  // One box for the failed load; the failed work surface must not have added a second.
  expectedBoxes_ = 1;
}

// Images that pass the header checks go to GDI, whatever their size: where
// it makes no section the load fails with the failure box.
TEST_F(DibSection, ImagesGdiMakesNoSectionForShowTheFailureBox) {
  const struct {
    const char* name;
    void (*edit)(BmpImage&);
    bool fromFile;  // a file of the others' rows would be short, refused without a box
  } cases[] = {
      {"no rows", [](BmpImage& i) { i.info.biHeight = 0; }, true},
      {"no columns", [](BmpImage& i) { i.info.biWidth = 0; }, true},
      {"rows past 2 GiB", [](BmpImage& i) { i.info.biWidth = i.info.biHeight = 40000; }, false},
      {"negative width", [](BmpImage& i) { i.info.biWidth = -6; }, false},
      {"stride product wraps", [](BmpImage& i) { i.info.biWidth = 0x40000000; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmpImage image = BmpImage::Make(6, 7, 24, 4);
    c.edit(image);
    const std::vector<uint8_t> bytes = image.Bytes();
    // Boxes add up over the cases, so each case is measured from its own starting count.
    const int before = box.shown;
    EXPECT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 0);
    EXPECT_TRUE(qxtest::IsAllZero(surface_));
    EXPECT_EQ(box.shown, before + 1);
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION));
    // Kept in step for TearDown: five loads from memory and two from files make seven boxes.
    expectedBoxes_ += 1;
    if (c.fromFile) {
      EXPECT_EQ(LoadDIBSection(screen_, WriteImage(image).c_str(), &surface_), 0);
      EXPECT_TRUE(qxtest::IsAllZero(surface_));
      EXPECT_EQ(box.shown, before + 2);
      expectedBoxes_ += 1;
    }
  }
}

// A GDI that makes a section for any header: one pixel of 24 bits.
HBITMAP WINAPI AnySection(HDC dc, const BITMAPINFO*, UINT, void** bits, HANDLE, DWORD) {
  // The header passed in is ignored, so the section holds a single pixel, a row of four bytes. A
  // copy sized from the image's own header would run far beyond it. Creation goes through the
  // counting double, so the release is checked as well.
  BITMAPINFO one{};
  one.bmiHeader.biSize = 40;
  one.bmiHeader.biWidth = one.bmiHeader.biHeight = one.bmiHeader.biPlanes = 1;
  one.bmiHeader.biBitCount = 24;
  return CountingCreateDIBSection(dc, &one, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Where GDI does make the section, an image without rows loads with nothing
// copied, and one whose rows have no size a copy can take is refused without a
// box, its section released.
TEST_F(DibSection, SectionsGdiMakesForOddSizes) {
  qx::ScopedOverride guard(qx::gdi.CreateDIBSection, &AnySection);
  const struct {
    const char* name;
    void (*edit)(BmpImage&);
    int result;
  } cases[] = {
      {"no rows", [](BmpImage& i) { i.info.biHeight = 0; }, 1},
      {"stride product wraps", [](BmpImage& i) { i.info.biWidth = 0x40000000; }, 0},
      {"rows past 2 GiB", [](BmpImage& i) { i.info.biWidth = i.info.biHeight = 40000; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BmpImage image = BmpImage::Make(6, 7, 24, 4);
    c.edit(image);
    const std::vector<uint8_t> bytes = image.Bytes();
    EXPECT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), c.result);
    // A dc in the record marks success; a refused image must leave none behind.
    EXPECT_EQ(surface_.dc != nullptr, c.result == 1);
    if (c.result == 0) {
      EXPECT_TRUE(qxtest::IsAllZero(surface_));
    }
    // Runs after refused cases too, where the record is already zero and there is nothing left to
    // release.
    DeleteBitmapData(&surface_);
  }
}

// Clears the error code explicitly, so a code left by some earlier call cannot be mistaken for the
// reason of this failure.
HBITMAP WINAPI SilentlyFailingCreateDIBSection(HDC, const BITMAPINFO*, UINT, void**, HANDLE,
                                               DWORD) {
  SetLastError(ERROR_SUCCESS);
  return nullptr;
}

// A GDI that fails without an error code: the box says the section could not
// be made, not the system's text for code 0, which says all went well.
TEST_F(DibSection, FailureWithoutAnErrorCodeSaysItFailed) {
  qx::ScopedOverride create(qx::gdi.CreateDIBSection, &SilentlyFailingCreateDIBSection);
  const std::vector<uint8_t> bytes = BmpImage::Make(4, 4, 24, 1).Bytes();
  EXPECT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
  // "DIBセクションを作成できませんでした。", code page 932
  EXPECT_EQ(box.text,
            "DIB\x83\x5a\x83\x4e\x83\x56\x83\x87\x83\x93\x82\xf0\x8d\xec\x90\xac\x82\xc5"
            "\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION));
  expectedBoxes_ = 1;
}

// A result of 0 is how FormatMessageA reports failure; no text buffer is supplied.
DWORD WINAPI NoSystemText(DWORD, LPCVOID, DWORD, DWORD, LPSTR, DWORD, va_list*) { return 0; }

// Without a system text for the code, the box shows the code in decimal.
TEST_F(DibSection, FailureWithoutSystemTextShowsTheCode) {
  qx::ScopedOverride create(qx::gdi.CreateDIBSection, &FailingCreateDIBSection);
  qx::ScopedOverride format(qx::kernel.FormatMessageA, &NoSystemText);
  const std::vector<uint8_t> bytes = BmpImage::Make(4, 4, 24, 1).Bytes();
  EXPECT_EQ(LoadDIBSectionIndirect(screen_, bytes.data(), &surface_), 0);
  EXPECT_TRUE(qxtest::IsAllZero(surface_));
  EXPECT_EQ(box.text, "8");  // ERROR_NOT_ENOUGH_MEMORY
  EXPECT_EQ(box.caption, "Error");
  expectedBoxes_ = 1;
}

TEST_F(DibSection, HeaderAndTableOfAFile) {
  for (int bits : {24, 8}) {
    const BmpImage image = BmpImage::Make(3, 2, bits, 6);
    const std::string path = WriteImage(image);
    const std::vector<uint8_t> bytes = image.Bytes();
    BITMAPINFO* info = nullptr;
    ASSERT_EQ(LoadBitmapInfo(path.c_str(), &info), 1);
    // At 8 bits the block is the 40-byte header plus 256 entries of four bytes, 1064 in all. The
    // file header's 14 bytes are not part of it.
    const size_t size = bits == 24 ? 40 : 1064;
    EXPECT_EQ(memcmp(info, bytes.data() + 14, size), 0) << bits;
    free(info);  // handed out for good; the test tidies its own copy
  }
  // A marker address that is only compared, not read through. It shows that a refused load leaves
  // the caller's pointer alone.
  BITMAPINFO* untouched = reinterpret_cast<BITMAPINFO*>(0x1234);
  EXPECT_EQ(LoadBitmapInfo(qxtest::TempPath("no.bmp").c_str(), &untouched), 0);
  BmpImage bad = BmpImage::Make(3, 2, 24, 6);
  bad.file.bfType = 0;
  EXPECT_EQ(LoadBitmapInfo(WriteImage(bad).c_str(), &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<BITMAPINFO*>(0x1234));
}

// A file that ends inside the header or the colour table still gives its
// block, with the bytes it lacks zero; one without a whole file header is
// refused.
TEST_F(DibSection, HeaderOfAShortFile) {
  const std::vector<uint8_t> bytes = BmpImage::Make(3, 2, 8, 6).Bytes();
  // The lengths end six bytes into the info header, one byte before its end, exactly at its end,
  // and two bytes into colour entry 100.
  for (size_t length : {size_t{20}, size_t{53}, size_t{54}, size_t{54 + 4 * 100 + 2}}) {
    SCOPED_TRACE(length);
    const std::string path = qxtest::TempPath("short.bmp");
    qxtest::WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
    BITMAPINFO* info = nullptr;
    ASSERT_EQ(LoadBitmapInfo(path.c_str(), &info), 1);
    // A header cut before biBitCount reads as 0 bits: no colour table.
    const size_t size = length < 30 ? 40 : 1064;
    const BYTE* got = reinterpret_cast<const BYTE*>(info);
    // Compares the whole block, including what the file could not supply. With 20 bytes, indexes 0
    // to 5 come from the file and 6 to 39 must be zero.
    for (size_t i = 0; i < size; ++i)
      ASSERT_EQ(got[i], 14 + i < length ? bytes[14 + i] : 0) << i;
    free(info);
  }
  const std::string path = qxtest::TempPath("cut.bmp");
  // One byte less than the 14-byte file header.
  qxtest::WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 13));
  BITMAPINFO* untouched = reinterpret_cast<BITMAPINFO*>(0x1234);
  EXPECT_EQ(LoadBitmapInfo(path.c_str(), &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<BITMAPINFO*>(0x1234));
}

// One recorded LoadImageA call. The name is copied, so it stays valid after the call returns; it
// must be a real string, not an integer resource id.
struct ImageCall {
  HINSTANCE module;
  std::string name;
  UINT type, flags;
  int cx, cy;
};
std::vector<ImageCall> imageCalls;
// What the double answers to a resource lookup. Tests set it before the call: null for a miss, any
// other value for a hit.
HANDLE resourceAnswer;
// Resource lookups get the prepared answer, while file lookups go on to the real LoadImageA, so
// the image loaded from disk is genuine.
HANDLE WINAPI RecordingLoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy,
                                  UINT flags) {
  imageCalls.push_back(ImageCall{module, name, type, flags, cx, cy});
  if ((flags & LR_LOADFROMFILE) == 0) return resourceAnswer;
  return LoadImageA(module, name, type, cx, cy, flags);
}

// The program's own resources first (the module of the executable), then the
// name as a file; a resource that is found ends the search.
TEST_F(DibSection, BitmapImageLooksInTheProgramThenOnDisk) {
  qx::ScopedOverride guard(qx::user.LoadImageA, &RecordingLoadImageA);
  const std::string path = WriteImage(BmpImage::Make(3, 3, 24, 1));
  imageCalls.clear();
  resourceAnswer = nullptr;
  HBITMAP image = LoadBitmapImage(path.c_str());
  ASSERT_NE(image, nullptr);
  // The returned bitmap belongs to the caller, so the test deletes it.
  DeleteObject(image);
  ASSERT_EQ(imageCalls.size(), 2u);
  EXPECT_EQ(imageCalls[0].module, GetModuleHandleA(nullptr));
  EXPECT_EQ(imageCalls[0].flags, static_cast<UINT>(LR_CREATEDIBSECTION));
  EXPECT_EQ(imageCalls[1].module, nullptr);
  EXPECT_EQ(imageCalls[1].flags, static_cast<UINT>(LR_CREATEDIBSECTION | LR_LOADFROMFILE));
  for (const ImageCall& call : imageCalls) {
    EXPECT_EQ(call.name, path);
    EXPECT_EQ(call.type, static_cast<UINT>(IMAGE_BITMAP));
    EXPECT_EQ(call.cx, 0);
    EXPECT_EQ(call.cy, 0);
  }
  imageCalls.clear();
  // An invented handle, good only for comparison; it must not be passed to GDI or deleted.
  resourceAnswer = reinterpret_cast<HANDLE>(0x4242);
  EXPECT_EQ(LoadBitmapImage("TITLE"), reinterpret_cast<HBITMAP>(0x4242));
  EXPECT_EQ(imageCalls.size(), 1u);
}

TEST_F(DibSection, BitmapImageFromAFileOrNothing) {
  const std::string path = WriteImage(BmpImage::Make(12, 9, 24, 3));
  HBITMAP image = LoadBitmapImage(path.c_str());
  ASSERT_NE(image, nullptr);
  DIBSECTION ds{};
  // GetObjectA returns the full DIBSECTION size only for a DIB section. An ordinary bitmap fills
  // just the smaller BITMAP part.
  ASSERT_EQ(GetObjectA(image, sizeof ds, &ds), static_cast<int>(sizeof ds));  // a DIB section
  EXPECT_EQ(ds.dsBm.bmWidth, 12);
  EXPECT_EQ(ds.dsBm.bmHeight, 9);
  DeleteObject(image);
  EXPECT_EQ(LoadBitmapImage(qxtest::TempPath("nowhere.bmp").c_str()), nullptr);
  // The name is neither a resource nor a file, so both lookups miss and the result is null.
  EXPECT_EQ(LoadBitmapImage("NO_SUCH_RESOURCE"), nullptr);
}

}  // namespace
