// The foundation as a host uses it: surfaces, BMP files and FastBlt through
// the loaded DLL, on Wine's real GDI and kernel, with nothing replaced.
#include <cpuid.h>
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "qx_utility.h"
#include "tests/bitmap/bitmap_files.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/windows_family.h"

namespace {

using qxtest::CaseFolder;

// Exercises the DLL's surface, bitmap-file and file-position functions against real GDI and kernel
// objects, comparing pixels and bytes with values computed here. Surface records are filled by the
// buffer and load calls and given back through DeleteBitmapData, which also zeroes them. The MMX
// switch is state shared by the whole process, so each test that turns it off turns it on again.
// The closing tables pass bad arguments; the surface table adds a setup function that writes the
// small bitmap its cases read.
TEST(HostFrame, AttachRecordsMmxAndTheSwitchWorks) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  __get_cpuid(1, &a, &b, &c, &d);
  // CPUID leaf 1 reports MMX in bit 23 of EDX, so the DLL's answer is checked against the
  // processor itself.
  EXPECT_EQ(QX_PROC(IsMMX)(), static_cast<int>((d >> 23) & 1));
  auto setUsage = QX_PROC(SetUsageMMX);
  // The switch returns its previous setting: on at first, then off twice. The third call therefore
  // also leaves it on for later tests.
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
  // 5000000000 is 4294967296 + 705032704, so a result cut to its low 32 bits would read 705032704.
  // Moving the pointer writes nothing, and the file stays empty.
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
  // Rows are padded to four bytes: 31 pixels take 93 bytes and occupy 96, and the tile's 9 pixels
  // take 27 and occupy 28.
  ASSERT_EQ(buffer(screen, 31, 17, 24, nullptr, &work), 1);
  ASSERT_EQ(buffer(screen, 9, 9, 24, nullptr, &tile), 1);
  const int stride = QX_PROC(BytesPerLine)(&work.info->bmiHeader);
  memset(work.pixels, 0x20, static_cast<size_t>(stride) * 17);
  // The tile has 252 bytes, and steps of 7 modulo 256 do not repeat within that length. Every byte
  // is different, so a shifted row, column or channel shows up.
  for (int i = 0; i < 9 * 28; ++i) tile.pixels[i] = static_cast<BYTE>(i * 7 + 1);

  // The tile lands with its top-left pixel at (25, 12), cut at the right and bottom edges.
  for (int mmx : {1, 0}) {
    QX_PROC(SetUsageMMX)(mmx);
    // The background is laid again for each pass; otherwise the tile left by the MMX pass would
    // hide a second pass that drew nothing.
    memset(work.pixels, 0x20, static_cast<size_t>(stride) * 17);
    // From (25, 12) a 9 by 9 tile would reach (34, 21) on a 31 by 17 surface, so 6 columns and 5
    // rows of it remain.
    fastBlt(&work, 25, 12, 9, 9, &tile, 0, 0);
    // GDI may batch calls, so it is flushed before the section's memory is read directly.
    GdiFlush();
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 31; ++x) {
        // Rows are stored bottom-up: y = 0 is stored row 16, at byte 1536. The tile is flipped the
        // same way, so its top row begins at byte 224.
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
  // The comparison covers all 1632 bytes, row padding included, so saving and loading must keep
  // the padding too.
  EXPECT_EQ(memcmp(section.pixels, work.pixels, static_cast<size_t>(stride) * 17), 0);
  EXPECT_EQ(memcmp(plain.pixels, work.pixels, static_cast<size_t>(stride) * 17), 0);
  // The two loaders differ in what they own: a plain load has no device context, while a section
  // load has one that GDI can draw through.
  EXPECT_EQ(plain.dc, nullptr);
  EXPECT_NE(section.dc, nullptr);

  for (DibSurface* s : {&work, &tile, &section, &plain}) {
    // One release function serves buffers, sections and plain loads alike. It returns 0 and zeroes
    // the record, leaving no stale handle behind.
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
  // Mismatches are counted over all 360 pixels and reported once, not as a failure for each pixel.
  int wrong = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 30; ++x) wrong += GetPixel(palette.dc, x, y) != GetPixel(plain.dc, x, y);
  EXPECT_EQ(wrong, 0);
  // GetPixel returns the same error value whenever it fails, so two unreadable surfaces would also
  // count zero mismatches. Two differing corners rule that out.
  EXPECT_NE(GetPixel(palette.dc, 0, 0), GetPixel(palette.dc, 29, 11));  // not one colour
  release(&palette);
  release(&plain);
  ReleaseDC(nullptr, screen);
}

// ---- Bad arguments ----

TEST(BadArguments, Frame) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"RegError: null text", [](const CaseFolder&) { QX_PROC(RegError)(nullptr); }},
      {"fl_IsExist: null and empty names", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(fl_IsExist)(nullptr), 0);
        EXPECT_EQ(QX_PROC(fl_IsExist)(""), 0);
      }},
      {"fl_GetFilePointer: null and invalid handles", [](const CaseFolder&) {
        for (HANDLE h : {HANDLE{}, INVALID_HANDLE_VALUE, qxtest::kBadHandle})
          EXPECT_EQ(static_cast<DWORD>(QX_PROC(fl_GetFilePointer)(h)), INVALID_SET_FILE_POINTER);
      }},
      {"fl_SetFilePointer: null and invalid handles, negative position", [](const CaseFolder&) {
        for (HANDLE h : {HANDLE{}, INVALID_HANDLE_VALUE, qxtest::kBadHandle}) {
          // The answer is 1 here just as for a good handle, so callers cannot detect a failed move
          // from it.
          EXPECT_EQ(QX_PROC(fl_SetFilePointer)(h, 0), 1);
          EXPECT_EQ(QX_PROC(fl_SetFilePointer)(h, -5), 1);
        }
      }},
      {"GetPrivateProfileNumber: null arguments", [](const CaseFolder& f) {
        const std::string ini = f.Path("numbers.ini");
        EXPECT_EQ(QX_PROC(GetPrivateProfileNumber)("s", "k", nullptr, ini.c_str()), 0);
        EXPECT_EQ(QX_PROC(GetPrivateProfileNumber)(nullptr, nullptr, nullptr, nullptr), 0);
        int value = 7;
        // With an output to write to, neither the return value nor the stored number is fixed for
        // missing names; the calls only have to come back.
        QX_PROC(GetPrivateProfileNumber)(nullptr, nullptr, &value, ini.c_str());
        QX_PROC(GetPrivateProfileNumber)(nullptr, "k", &value, ini.c_str());
        QX_PROC(GetPrivateProfileNumber)("s", nullptr, &value, ini.c_str());
        QX_PROC(GetPrivateProfileNumber)("s", "k", &value, nullptr);
      }},
      {"WritePrivateProfileNumber: null section and key", [](const CaseFolder& f) {
        const std::string ini = f.Path("numbers.ini");
        QX_PROC(WritePrivateProfileNumber)(nullptr, nullptr, 5, ini.c_str());
        QX_PROC(WritePrivateProfileNumber)(nullptr, "k", 5, ini.c_str());
        QX_PROC(WritePrivateProfileNumber)("s", nullptr, 5, ini.c_str());
      }},
  });
}

// ---- Bad arguments ----

TEST(BadArguments, Surfaces) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  qxtest::RunBadArguments({
      {"NumOfPalletColors: null header", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(NumOfPalletColors)(nullptr), 0);
      }},
      {"BytesPerLine: null header, negative width", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(BytesPerLine)(nullptr), 0);
        BITMAPINFOHEADER h{};
        h.biWidth = -10;
        h.biPlanes = 1;
        h.biBitCount = 24;
        QX_PROC(BytesPerLine)(&h);
        // INT_MIN times 24 bits does not fit in 32 bits. No particular stride is expected from
        // either negative width.
        h.biWidth = INT_MIN;
        QX_PROC(BytesPerLine)(&h);
      }},
      {"LoadBitmapData: null path, null record", [](const CaseFolder& f) {
        // The record starts with marker contents, so one that was left alone can be told from one
        // that was cleared.
        DibSurface s = qxtest::MarkedRecord();
        const DibSurface before = s;
        EXPECT_EQ(QX_PROC(LoadBitmapData)(nullptr, &s), 0);
        EXPECT_EQ(QX_PROC(LoadBitmapData)(f.Missing().c_str(), &s), 0);
        EXPECT_TRUE(qxtest::SameRecord(s, before)) << "a file that does not open left the record changed";
        QX_PROC(LoadBitmapData)(f.Path("image.bmp").c_str(), nullptr);
        QX_PROC(LoadBitmapData)(nullptr, nullptr);
      }},
      {"SaveBitmapData: null path, null and empty records", [](const CaseFolder& f) {
        DibSurface loaded{};
        ASSERT_EQ(QX_PROC(LoadBitmapData)(f.Path("image.bmp").c_str(), &loaded), 1);
        // The record is still loaded at this point, so the missing path is the only reason for the
        // refusal.
        EXPECT_EQ(QX_PROC(SaveBitmapData)(nullptr, &loaded), 0);
        QX_PROC(DeleteBitmapData)(&loaded);
        const std::string out = f.Path("saved.bmp");
        QX_PROC(SaveBitmapData)(out.c_str(), nullptr);
        const DibSurface empty{};
        EXPECT_EQ(QX_PROC(SaveBitmapData)(out.c_str(), &empty), 0);
        // This covers both calls above: neither a null nor an empty record may leave a file
        // behind. The delete after it tidies up if one did appear.
        EXPECT_FALSE(qxtest::FileExists(out));
        DeleteFileA(out.c_str());
      }},
      {"LoadBitmapImage: null, empty and missing names", [](const CaseFolder& f) {
        EXPECT_EQ(QX_PROC(LoadBitmapImage)(nullptr), nullptr);
        EXPECT_EQ(QX_PROC(LoadBitmapImage)(""), nullptr);
        EXPECT_EQ(QX_PROC(LoadBitmapImage)(f.Missing().c_str()), nullptr);
      }},
      {"LoadDIBSectionIndirect: null image and record, null and invalid DCs", [](const CaseFolder& f) {
        // This loader takes the bytes of a whole bitmap file from memory, so the file is read here
        // first.
        const std::vector<uint8_t> image = qxtest::ReadFile(f.Path("image.bmp"));
        DibSurface s = qxtest::MarkedRecord();
        QX_PROC(LoadDIBSectionIndirect)(nullptr, nullptr, &s);
        QX_PROC(LoadDIBSectionIndirect)(nullptr, image.data(), nullptr);
        QX_PROC(LoadDIBSectionIndirect)(nullptr, nullptr, nullptr);
        for (HDC dc : {HDC{}, qxtest::kBadDC}) {
          // The record starts zeroed, so it can be released whether or not the load succeeded with
          // that device context.
          DibSurface t{};
          QX_PROC(LoadDIBSectionIndirect)(dc, image.data(), &t);
          QX_PROC(DeleteBitmapData)(&t);
        }
      }},
      {"LoadDIBSection: null path and record, null and invalid DCs", [](const CaseFolder& f) {
        DibSurface s = qxtest::MarkedRecord();
        const DibSurface before = s;
        EXPECT_EQ(QX_PROC(LoadDIBSection)(nullptr, nullptr, &s), 0);
        EXPECT_EQ(QX_PROC(LoadDIBSection)(nullptr, f.Missing().c_str(), &s), 0);
        EXPECT_TRUE(qxtest::SameRecord(s, before)) << "a file that does not open left the record changed";
        QX_PROC(LoadDIBSection)(nullptr, f.Path("image.bmp").c_str(), nullptr);
        for (HDC dc : {HDC{}, qxtest::kBadDC}) {
          DibSurface t{};
          QX_PROC(LoadDIBSection)(dc, f.Path("image.bmp").c_str(), &t);
          QX_PROC(DeleteBitmapData)(&t);
        }
      }},
      {"BufferDIBSection: zero and negative sizes and depths, null record", [](const CaseFolder&) {
        const struct {
          int w, h, bits;
        } sizes[] = {{0, 4, 24},  {4, 0, 24},       {-4, 4, 24}, {4, -4, 24}, {INT_MIN, 4, 24},
                     {4, INT_MIN, 24}, {4, 4, 0}, {4, 4, -1},  {4, 4, 7}};
        for (const auto& size : sizes)
          for (HDC dc : {HDC{}, qxtest::kBadDC}) {
            DibSurface s = qxtest::MarkedRecord();
            // A refusal must wipe the marked record to zero, unlike the loaders, which leave it
            // unchanged when the file does not open. If a surface is made after all, it has to be
            // released.
            if (QX_PROC(BufferDIBSection)(dc, size.w, size.h, size.bits, nullptr, &s) == 0)
              EXPECT_TRUE(qxtest::IsAllZero(s)) << size.w << " x " << size.h << " x " << size.bits;
            else
              QX_PROC(DeleteBitmapData)(&s);
          }
        QX_PROC(BufferDIBSection)(nullptr, 4, 4, 24, nullptr, nullptr);
        QX_PROC(BufferDIBSection)(nullptr, 4, 4, 8, nullptr, nullptr);
      }},
      {"LoadBitmapInfo: null path and output", [](const CaseFolder& f) {
        // The odd pointer value is never followed; it only shows that a failed load does not write
        // to the output.
        BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(0x5A5A);
        EXPECT_EQ(QX_PROC(LoadBitmapInfo)(nullptr, &info), 0);
        EXPECT_EQ(QX_PROC(LoadBitmapInfo)(f.Missing().c_str(), &info), 0);
        EXPECT_EQ(info, reinterpret_cast<BITMAPINFO*>(0x5A5A));
        QX_PROC(LoadBitmapInfo)(f.Path("image.bmp").c_str(), nullptr);
      }},
      {"DeleteBitmapData: null record, invalid handles", [](const CaseFolder&) {
        EXPECT_EQ(QX_PROC(DeleteBitmapData)(nullptr), 0);
        DibSurface s{};
        s.dc = qxtest::kBadDC;
        s.bitmap = reinterpret_cast<HBITMAP>(0x5678);
        // Handles that GDI does not know must not stop the release: it still returns 0 and clears
        // every field.
        EXPECT_EQ(QX_PROC(DeleteBitmapData)(&s), 0);
        EXPECT_TRUE(qxtest::IsAllZero(s));
      }},
  },
                          [](const CaseFolder& f) {
    // The cases above load this 4 by 3 image by name. At 24 bits its rows are exactly 12 bytes and
    // need no padding.
    qxtest::WriteFile(f.Path("image.bmp"), qxtest::BmpImage::Make(4, 3, 24).Bytes());
  });
}

}  // namespace
