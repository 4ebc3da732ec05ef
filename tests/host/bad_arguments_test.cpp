// Every export that takes a pointer, a handle, a size or a count, called
// through the loaded DLL with null pointers, null and invalid handles, empty
// records and zero or negative sizes: each call must return, and give the
// refusal its contract states where it states one.
//
// The cases run in a child copy of this program, so that a crash or a hang
// fails its own case and the rest still run: the child reports each case as it
// starts and ends; when it dies or stops reporting, the case it was in fails
// and a new child goes on from the next one. The blitters run a second time
// with the MMX loops forbidden.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/audio/wave_image.h"
#include "tests/host/host_dll.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/surface_fixture.h"

namespace {

// Handles that name nothing.
const HANDLE kBadHandle = reinterpret_cast<HANDLE>(0x1234);
// Win32 handles are plain values, so a made-up number can be passed where a window or DC is
// expected without creating anything.
const HWND kBadWindow = reinterpret_cast<HWND>(0x1234);
const HDC kBadDC = reinterpret_cast<HDC>(0x1234);

// The folder the parent filled: a BMP file, a WAVE file, room for an INI file.
struct Files {
  // Held without a trailing backslash, because Path adds one. Path("") therefore gives the folder
  // with a backslash at its end, the form that the driver scan case passes.
  std::string folder;
  std::string Path(const char* name) const { return folder + "\\" + name; }
  std::string Bmp() const { return Path("image.bmp"); }
  std::string Wav() const { return Path("sound.wav"); }
  std::string Ini() const { return Path("numbers.ini"); }
  // No case writes a file of this name, so opening it for reading must fail.
  std::string Missing() const { return Path("missing.bin"); }
};

// A RIFF WAVE image: 8-bit mono PCM at 8000 Hz, four samples.
std::vector<uint8_t> WaveImage() {
  // Tag, channels, rate, bytes a second, frame size, bits; little-endian.
  const std::vector<uint8_t> format = {WAVE_FORMAT_PCM, 0, 1, 0, 0x40, 0x1F, 0, 0,
                                       0x40, 0x1F, 0, 0, 1, 0, 8, 0};
  // The qualification picks the chunk builder from qxtest; an unqualified WaveImage in this body
  // would be this function.
  return qxtest::WaveImage().Chunk("fmt ", format).Chunk("data", {0x80, 0x90, 0x70, 0x80}).Bytes();
}

// Compares the records byte for byte, so pointers and handles count by value. The pixels they
// point to are not looked at; RunBlit checks those through snapshots.
bool Same(const DibSurface& a, const DibSurface& b) { return memcmp(&a, &b, sizeof a) == 0; }

// A record whose every field is set, to see a refusal leave it as it was.
DibSurface Marked() {
  // The 0x5A filling tells a record left alone from one that was cleared, which a zeroed record
  // could not do. Its pointers and handles are meaningless, so it must not reach DeleteBitmapData
  // unless a call has replaced its contents.
  DibSurface s;
  memset(&s, 0x5A, sizeof s);
  return s;
}

// A 24-bit DIB section of the DLL's own, released when the scope ends.
struct Section {
  // The record starts zeroed and is filled by the DLL, and the destructor gives the same record
  // back to the DLL. A copy of a Section would release the same bitmap twice, so it is used only
  // as a local. The default of 16 x 16 matches the rectangles of the text cases.
  DibSurface s{};
  Section(int w = 16, int h = 16) { QX_PROC(BufferDIBSection)(nullptr, w, h, 24, nullptr, &s); }
  ~Section() { QX_PROC(DeleteBitmapData)(&s); }
};

// The parent and the child each build their own list and exchange only an index into it. The child
// calls run; the parent uses name to report.
struct Case {
  std::string name;
  bool blitter;  // run again with the MMX loops forbidden
  std::function<void(const Files&)> run;
};

// ---- Blitters and ellipses: one row each, every bad variant generated ----

// s[0] is the destination, s[1..] the other surfaces in argument order.
using Draw = void (*)(DibSurface* const* s, int width, int height);

// One row describes a blitter well enough for AddBlitterCases to generate its cases and for
// RunBlit to judge them. RunBlit has room for a destination and three sources, so sources must not
// exceed 3.
struct Blitter {
  const char* name;
  int sources;
  // For a set bit RunBlit expects no refusal. 1u << 1 marks surface 1, as 2 >> 1 & 1 is 1, while
  // 1u << 2 leaves surface 1 required, as 4 >> 1 & 1 is 0.
  unsigned optional;  // bit k: surface k may be null and the call still draws
  Draw draw;
};

// The lambdas capture nothing, which lets them convert to the plain function pointer Draw. The
// table has static storage, and the generated cases keep references to its rows. The remaining
// arguments are fixed values with which the control call has to change pixels.
const Blitter kBlitters[] = {
    {"FastBlt", 1, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(FastBlt)(s[0], 0, 0, w, h, s[1], 0, 0);
     }},
    {"AlphaBlendBlt", 2, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(AlphaBlendBlt)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 100);
     }},
    {"FillAlpha", 0, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(FillAlpha)(s[0], 0, 0, w, h, RGB(10, 200, 30), 128);
     }},
    {"AddColorValue", 0, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(AddColorValue)(s[0], 0, 0, w, h, 9);
     }},
    {"MaskAlphaBlt", 2, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(MaskAlphaBlt)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0);
     }},
    {"MaskAlphaBlt2", 2, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(MaskAlphaBlt2)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 200);
     }},
    {"MaskTimeAlphaBlt", 3, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(MaskTimeAlphaBlt)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, s[3], 0, 0, 300);
     }},
    {"MaskKeyBlt", 2, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(MaskKeyBlt)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 0);
     }},
    {"MaskKeyBlt2", 2, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(MaskKeyBlt2)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 0, 128);
     }},
    {"MaskTimeKeyBlt", 2, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(MaskTimeKeyBlt)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 200);
     }},
    {"ColorKeyBlt", 1, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ColorKeyBlt)(s[0], 0, 0, w, h, s[1], 0, 0);
     }},
    {"ColorKeyBlt2", 1, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ColorKeyBlt2)(s[0], 0, 0, w, h, s[1], 0, 0, 128);
     }},
    {"BilinearBlt", 1, 0, [](DibSurface* const* s, int w, int h) {
       // The source takes the same width and height as the destination, so a bad size here spoils
       // both rectangles. Cases adds a separate case in which only the source rectangle is bad.
       QX_PROC(BilinearBlt)(s[0], 0, 0, w, h, s[1], 0, 0, w, h);
     }},
    {"ReviseHSB", 0, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ReviseHSB)(s[0], 0, 0, w, h, 0.3, -0.2, 0.0, 0);
     }},
    {"ColorEllipse", 1, 1u << 1, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ColorEllipse)(s[0], 0, 0, w, h, RGB(255, 0, 0), s[1], 0, 0, 256);
     }},
    {"ImageEllipse", 2, 1u << 2, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ImageEllipse)(s[0], 0, 0, w, h, s[1], 0, 0, s[2], 0, 0, 256);
     }},
};

// The values index kBadNames, so both lists must keep the same order. A bad handle differs from
// the other kinds: the pixels are still there, and the blitter may draw.
enum class Bad { kNone, kNull, kEmpty, kNoPixels, kBadHandles };

const char* const kBadNames[] = {"valid", "null", "empty record", "record without pixels",
                                 "invalid handles in the record"};

// The setting can be read only by changing it: SetUsageMMX returns the value it replaces. The
// second call puts the old value back, so in a child that forbade MMX this gives false and MMX
// stays forbidden.
bool MmxAllowed() {
  const int was = QX_PROC(SetUsageMMX)(1);
  QX_PROC(SetUsageMMX)(was);
  return was == 1;
}

// FastBlt copies through GDI when the MMX loops do not run, and the fixture
// surfaces have no DCs: then a valid call draws nothing either.
bool DrawsWithoutDC(const Blitter& b) {
  // For FastBlt both halves must hold: the processor check and the permission. In the second pass
  // the permission is gone, and the control call is then not required to change pixels.
  return strcmp(b.name, "FastBlt") != 0 || (QX_PROC(IsMMX)() == 1 && MmxAllowed());
}

// Calls the blitter with surface `slot` made bad as `bad` and the rectangle
// width x height; a refused call must leave the destination's pixels as they
// were, and the control call (nothing bad) must change them.
void RunBlit(const Blitter& b, int slot, Bad bad, int width, int height) {
  // Four surfaces are made whatever the blitter needs; a row with fewer sources ignores the rest.
  // At 8 x 6 they match the width and height of the valid call.
  qx_test::TestSurface dst(8, 6, 24, 1), a(8, 6, 24, 2), c(8, 6, 24, 3), d(8, 6, 24, 4);
  DibSurface* s[4] = {dst.get(), a.get(), c.get(), d.get()};
  // Zeroed from the start, this already is the empty record, which is why kEmpty has no branch of
  // its own below.
  DibSurface replaced{};
  if (bad != Bad::kNone) {
    if (bad == Bad::kNull) {
      s[slot] = nullptr;
    } else {
      if (bad == Bad::kNoPixels) {
        // The bad record is a copy with one thing changed, so the fixture's own record stays as it
        // was built.
        replaced = *s[slot];
        replaced.pixels = nullptr;
      } else if (bad == Bad::kBadHandles) {
        replaced = *s[slot];
        // The pixel pointer of the copy stays valid, so a blitter that works on memory alone can
        // still draw into the real surface.
        replaced.dc = kBadDC;
        replaced.bitmap = reinterpret_cast<HBITMAP>(0x5678);
      }
      s[slot] = &replaced;
    }
  }
  // Taken after the record is spoilt and before the call, so that the checks below find any write
  // the blitter makes to it.
  const DibSurface record = replaced;
  const std::vector<uint8_t> before = dst.Snapshot();
  b.draw(s, width, height);
  // With the destination null, empty or without pixels, dst is not passed to the call at all, and
  // comparing its pixels would prove nothing. Only the record can be checked. A destination with
  // bad handles goes on, since its copy still points to the pixels of dst.
  if (slot == 0 && bad != Bad::kNone && bad != Bad::kBadHandles) {
    if (bad != Bad::kNull) {
      EXPECT_TRUE(Same(record, replaced)) << "the destination record changed";
    }
    return;
  }
  // Decides what to expect. FastBlt with surface 1 null has no optional bit and must leave the
  // pixels alone; ColorEllipse with surface 1 null may draw; a width of -8 must be refused
  // whatever the surfaces are.
  const bool draws = width > 0 && height > 0 &&
                     (bad == Bad::kNone || bad == Bad::kBadHandles || (b.optional >> slot & 1) != 0);
  if (!draws) {
    EXPECT_EQ(dst.Snapshot(), before) << "a refused call drew";
  } else if (bad == Bad::kNone && DrawsWithoutDC(b)) {
    // Only the fully valid call has to change pixels. Without it, a blitter that did nothing would
    // pass the refusal checks. With bad handles or a missing optional surface, drawing is allowed
    // but not required.
    EXPECT_NE(dst.Snapshot(), before) << "the control call drew nothing";
  }
  if (bad != Bad::kNone && bad != Bad::kNull) {
    EXPECT_TRUE(Same(record, replaced)) << "a surface record changed";
  }
}

// Gives each blitter one valid call, four bad variants for the destination and for each source,
// and six bad sizes. FastBlt with its one source gets 1 + 2 * 4 + 6 = 15 cases.
void AddBlitterCases(std::vector<Case>* cases) {
  for (const Blitter& b : kBlitters) {
    // The row is captured by reference because it lives in the static table; the other values are
    // copied, as they are gone by the time the case runs. The flag true puts the case into the
    // second pass as well.
    auto add = [&](const std::string& what, int slot, Bad bad, int w, int h) {
      cases->push_back({std::string(b.name) + ": " + what, true,
                        [&b, slot, bad, w, h](const Files&) { RunBlit(b, slot, bad, w, h); }});
    };
    add("valid", 0, Bad::kNone, 8, 6);
    // Slot 0 is the destination, so the loop runs up to and including b.sources. Slot 2 with
    // Bad::kNull, for instance, is named "surface 2 null".
    for (int slot = 0; slot <= b.sources; ++slot)
      for (Bad bad : {Bad::kNull, Bad::kEmpty, Bad::kNoPixels, Bad::kBadHandles})
        add(std::string(slot == 0 ? "destination " : "surface " + std::to_string(slot) + " ") +
                kBadNames[static_cast<int>(bad)],
            slot, bad, 8, 6);
    // INT_MIN is tried beside the ordinary negatives because its negation does not fit in an int,
    // so code that flips the sign of a size meets an overflow.
    const struct {
      const char* what;
      int w, h;
    } sizes[] = {{"zero width", 0, 6},          {"zero height", 8, 0},
                 {"negative width", -8, 6},     {"negative height", 8, -6},
                 {"INT_MIN width", INT_MIN, 6}, {"INT_MIN height", 8, INT_MIN}};
    // Slot 0 with kNone means that no surface is bad: the size alone must cause the refusal, and
    // the pixels must stay as they were.
    for (const auto& size : sizes) add(size.what, 0, Bad::kNone, size.w, size.h);
  }
}

// ---- Everything else: one lambda each ----

// Each code-page copy refuses a null side or a count of 0 or below but -1.
template <class D, class S>
void CopyRefusals(void(QX_API* copy)(D*, const S*, int), const S* text) {
  // The element types are deduced from the exported function, so one body serves narrow to wide,
  // wide to narrow and narrow to narrow. Filling with 0x5A makes a stray terminator visible as
  // well as copied text.
  D dst[8];
  memset(dst, 0x5A, sizeof dst);
  // The snapshot is taken in bytes, so it covers the whole array for either element width.
  const std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(dst),
                                    reinterpret_cast<uint8_t*>(dst) + sizeof dst);
  copy(nullptr, text, 4);
  copy(nullptr, text, -1);
  copy(dst, nullptr, 4);
  // A count of -1 appears only together with a null side. With both sides valid it is an accepted
  // count and would write to dst.
  copy(dst, nullptr, -1);
  copy(dst, text, 0);
  copy(dst, text, -2);
  copy(dst, text, INT_MIN);
  EXPECT_EQ(memcmp(dst, before.data(), sizeof dst), 0) << "a refused copy wrote";
}

// Fixes every argument but the count, so that a case varies one thing. The 4 and 3 are the middle
// of the 8 x 6 surfaces used for rendering. The caller owns the set and must give it to
// ptc_DeleteParticleMatters.
ParticleMatters* PointSet(int count) {
  return QX_PROC(ptc_CreatePowder)(PTC_EMIT_ALL, 0, 4, 3, count, 2, 0, 256, 1, 10, 0, 30, 1, 0,
                                   100, 0, 0, 0, 0);
}

// The counterpart of PointSet for block sets: rectangle, limit and half size vary and the rest is
// fixed. It returns null when the library refuses, and a set that is not null belongs to the
// caller.
ParticleMatters* BlockSet(int left, int top, int right, int bottom, int maxAlive, int half) {
  return QX_PROC(ptc_CreateBltPowder)(PTC_LAYOUT_TOP | PTC_EMIT_ALL, 1, left, top, right, bottom,
                                      maxAlive, half, 0, 256, 1, 10, 0, 30, 1, 0, 100, 0, 0, 0, 0);
}

// A point set with live particles in the middle of an 8 x 6 surface.
ParticleMatters* LiveSet() {
  // A failed creation is passed on as null for the caller's ASSERT_NE. The ptc_Create call is what
  // brings particles to life; the rendering case relies on it for its control call to draw.
  ParticleMatters* set = PointSet(4);
  if (set != nullptr) QX_PROC(ptc_Create)(16, set);
  return set;
}

// Builds the list without running anything. The indices are the protocol between parent and child,
// so the order must come out the same in both processes; a case added or left out on some
// condition that differs between them would make the parent name the wrong one.
std::vector<Case> Cases() {
  std::vector<Case> c;
  // Cases added this way carry blitter = false and run in the first pass only.
  auto add = [&c](const char* name, std::function<void(const Files&)> run) {
    c.push_back({name, false, std::move(run)});
  };

  // Library frame
  add("RegError: null text", [](const Files&) { QX_PROC(RegError)(nullptr); });
  add("fl_IsExist: null and empty names", [](const Files&) {
    EXPECT_EQ(QX_PROC(fl_IsExist)(nullptr), 0);
    EXPECT_EQ(QX_PROC(fl_IsExist)(""), 0);
  });
  add("fl_GetFilePointer: null and invalid handles", [](const Files&) {
    for (HANDLE h : {HANDLE{}, INVALID_HANDLE_VALUE, kBadHandle})
      EXPECT_EQ(static_cast<DWORD>(QX_PROC(fl_GetFilePointer)(h)), INVALID_SET_FILE_POINTER);
  });
  add("fl_SetFilePointer: null and invalid handles, negative position", [](const Files&) {
    for (HANDLE h : {HANDLE{}, INVALID_HANDLE_VALUE, kBadHandle}) {
      // Here 1 is the expected answer even for a handle that names nothing, so this result cannot
      // be read as success.
      EXPECT_EQ(QX_PROC(fl_SetFilePointer)(h, 0), 1);
      EXPECT_EQ(QX_PROC(fl_SetFilePointer)(h, -5), 1);
    }
  });
  add("GetPrivateProfileNumber: null arguments", [](const Files& f) {
    const std::string ini = f.Ini();
    // A null output is refused with 0 even when section, key and file are given.
    EXPECT_EQ(QX_PROC(GetPrivateProfileNumber)("s", "k", nullptr, ini.c_str()), 0);
    EXPECT_EQ(QX_PROC(GetPrivateProfileNumber)(nullptr, nullptr, nullptr, nullptr), 0);
    int value = 7;
    // With an output present, null names and a null file must return, but neither the result nor
    // the value is fixed by the test.
    QX_PROC(GetPrivateProfileNumber)(nullptr, nullptr, &value, ini.c_str());
    QX_PROC(GetPrivateProfileNumber)(nullptr, "k", &value, ini.c_str());
    QX_PROC(GetPrivateProfileNumber)("s", nullptr, &value, ini.c_str());
    QX_PROC(GetPrivateProfileNumber)("s", "k", &value, nullptr);
  });
  add("WritePrivateProfileNumber: null section and key", [](const Files& f) {
    const std::string ini = f.Ini();
    QX_PROC(WritePrivateProfileNumber)(nullptr, nullptr, 5, ini.c_str());
    QX_PROC(WritePrivateProfileNumber)(nullptr, "k", 5, ini.c_str());
    QX_PROC(WritePrivateProfileNumber)("s", nullptr, 5, ini.c_str());
  });

  // Bitmap surfaces
  add("NumOfPalletColors: null header", [](const Files&) {
    EXPECT_EQ(QX_PROC(NumOfPalletColors)(nullptr), 0);
  });
  add("BytesPerLine: null header, negative width", [](const Files&) {
    EXPECT_EQ(QX_PROC(BytesPerLine)(nullptr), 0);
    BITMAPINFOHEADER h{};
    h.biWidth = -10;
    h.biPlanes = 1;
    h.biBitCount = 24;
    QX_PROC(BytesPerLine)(&h);
    // INT_MIN times 24 bits is far outside the range of an int, so this width tests the arithmetic
    // rather than the pointer check. The results for negative widths are not checked.
    h.biWidth = INT_MIN;
    QX_PROC(BytesPerLine)(&h);
  });
  add("LoadBitmapData: null path, null record", [](const Files& f) {
    // A marked record is used because the rule here is that a failed open leaves the record alone,
    // not that it clears it.
    DibSurface s = Marked();
    const DibSurface before = s;
    EXPECT_EQ(QX_PROC(LoadBitmapData)(nullptr, &s), 0);
    EXPECT_EQ(QX_PROC(LoadBitmapData)(f.Missing().c_str(), &s), 0);
    EXPECT_TRUE(Same(s, before)) << "a file that does not open left the record changed";
    // This file does open, so the call gets past the path and meets the null record.
    QX_PROC(LoadBitmapData)(f.Bmp().c_str(), nullptr);
    QX_PROC(LoadBitmapData)(nullptr, nullptr);
  });
  add("SaveBitmapData: null path, null and empty records", [](const Files& f) {
    // A really loaded bitmap makes the null path the only fault in the first save. The ASSERT
    // leaves just this lambda, so the child goes on with the next case.
    DibSurface loaded{};
    ASSERT_EQ(QX_PROC(LoadBitmapData)(f.Bmp().c_str(), &loaded), 1);
    EXPECT_EQ(QX_PROC(SaveBitmapData)(nullptr, &loaded), 0);
    QX_PROC(DeleteBitmapData)(&loaded);
    const std::string out = f.Path("saved.bmp");
    QX_PROC(SaveBitmapData)(out.c_str(), nullptr);
    const DibSurface empty{};
    EXPECT_EQ(QX_PROC(SaveBitmapData)(out.c_str(), &empty), 0);
    // Neither of the two saves without a bitmap may leave a file behind, not even an empty one.
    EXPECT_FALSE(qxtest::FileExists(out));
    // Removes a file that should not be there, so that a failure here does not carry over into a
    // later child using the same folder.
    DeleteFileA(out.c_str());
  });
  add("LoadBitmapImage: null, empty and missing names", [](const Files& f) {
    EXPECT_EQ(QX_PROC(LoadBitmapImage)(nullptr), nullptr);
    EXPECT_EQ(QX_PROC(LoadBitmapImage)(""), nullptr);
    EXPECT_EQ(QX_PROC(LoadBitmapImage)(f.Missing().c_str()), nullptr);
  });
  add("LoadDIBSectionIndirect: null image and record, null and invalid DCs", [](const Files& f) {
    // The function takes a BMP file's bytes in memory, so the case reads the whole file and passes
    // its start.
    const std::vector<uint8_t> image = qxtest::ReadFile(f.Bmp());
    DibSurface s = Marked();
    QX_PROC(LoadDIBSectionIndirect)(nullptr, nullptr, &s);
    QX_PROC(LoadDIBSectionIndirect)(nullptr, image.data(), nullptr);
    QX_PROC(LoadDIBSectionIndirect)(nullptr, nullptr, nullptr);
    for (HDC dc : {HDC{}, kBadDC}) {
      // A new zeroed record for each DC means that a load which stops before writing leaves an
      // empty record for DeleteBitmapData.
      DibSurface t{};
      QX_PROC(LoadDIBSectionIndirect)(dc, image.data(), &t);
      QX_PROC(DeleteBitmapData)(&t);
    }
  });
  add("LoadDIBSection: null path and record, null and invalid DCs", [](const Files& f) {
    DibSurface s = Marked();
    const DibSurface before = s;
    EXPECT_EQ(QX_PROC(LoadDIBSection)(nullptr, nullptr, &s), 0);
    EXPECT_EQ(QX_PROC(LoadDIBSection)(nullptr, f.Missing().c_str(), &s), 0);
    EXPECT_TRUE(Same(s, before)) << "a file that does not open left the record changed";
    // A valid path with a null record takes the call beyond opening the file; only its return is
    // tested.
    QX_PROC(LoadDIBSection)(nullptr, f.Bmp().c_str(), nullptr);
    for (HDC dc : {HDC{}, kBadDC}) {
      DibSurface t{};
      QX_PROC(LoadDIBSection)(dc, f.Bmp().c_str(), &t);
      QX_PROC(DeleteBitmapData)(&t);
    }
  });
  add("BufferDIBSection: zero and negative sizes and depths, null record", [](const Files&) {
    const struct {
      int w, h, bits;
    } sizes[] = {{0, 4, 24},  {4, 0, 24},       {-4, 4, 24}, {4, -4, 24}, {INT_MIN, 4, 24},
                 {4, INT_MIN, 24}, {4, 4, 0}, {4, 4, -1},  {4, 4, 7}};
    // Some of these requests may be granted, so both outcomes are accepted: a refusal must leave
    // the record all zero, and a bitmap that was made is released.
    for (const auto& size : sizes)
      for (HDC dc : {HDC{}, kBadDC}) {
        // Marked, because a refusal must actively clear this record. LoadBitmapData has the
        // opposite rule and leaves the record alone when the file does not open.
        DibSurface s = Marked();
        if (QX_PROC(BufferDIBSection)(dc, size.w, size.h, size.bits, nullptr, &s) == 0)
          EXPECT_TRUE(qxtest::IsAllZero(s)) << size.w << " x " << size.h << " x " << size.bits;
        else
          QX_PROC(DeleteBitmapData)(&s);
      }
    QX_PROC(BufferDIBSection)(nullptr, 4, 4, 24, nullptr, nullptr);
    // The null record is tried at 8 bits as well as at 24, since a DIB of 8 bits carries a colour
    // table and one of 24 needs none.
    QX_PROC(BufferDIBSection)(nullptr, 4, 4, 8, nullptr, nullptr);
  });
  add("LoadBitmapInfo: null path and output", [](const Files& f) {
    // An arbitrary pointer value that is compared but not followed: it shows that a failed load
    // does not write the output.
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(0x5A5A);
    EXPECT_EQ(QX_PROC(LoadBitmapInfo)(nullptr, &info), 0);
    EXPECT_EQ(QX_PROC(LoadBitmapInfo)(f.Missing().c_str(), &info), 0);
    EXPECT_EQ(info, reinterpret_cast<BITMAPINFO*>(0x5A5A));
    QX_PROC(LoadBitmapInfo)(f.Bmp().c_str(), nullptr);
  });
  add("DeleteBitmapData: null record, invalid handles", [](const Files&) {
    EXPECT_EQ(QX_PROC(DeleteBitmapData)(nullptr), 0);
    DibSurface s{};
    s.dc = kBadDC;
    s.bitmap = reinterpret_cast<HBITMAP>(0x5678);
    // The answer is 0 because the handles name nothing, yet the record must come back cleared, so
    // that stale handles are not used again.
    EXPECT_EQ(QX_PROC(DeleteBitmapData)(&s), 0);
    EXPECT_TRUE(qxtest::IsAllZero(s));
  });

  // Text
  add("OutlineBlt: null record and metrics, no or invalid DC", [](const Files&) {
    TEXTMETRICA tm{};
    tm.tmAscent = 12;
    DibSurface empty{};
    // A record without a DC and one with an invalid DC must both answer GDI_ERROR, the failure
    // value of the Win32 glyph calls, not 0.
    EXPECT_EQ(QX_PROC(OutlineBlt)(&empty, 0, 0, 'A', GGO_BITMAP, &tm), GDI_ERROR);
    DibSurface bad{};
    bad.dc = kBadDC;
    EXPECT_EQ(QX_PROC(OutlineBlt)(&bad, 0, 0, 'A', GGO_BITMAP, &tm), GDI_ERROR);
    QX_PROC(OutlineBlt)(nullptr, 0, 0, 'A', GGO_BITMAP, &tm);
    QX_PROC(OutlineBlt)(nullptr, 0, 0, 'A', GGO_BITMAP, nullptr);
    // From here the DC is real, so the null metrics are the only fault, once for the monochrome
    // format and once for the grey one.
    Section s;
    QX_PROC(OutlineBlt)(&s.s, 0, 0, 'A', GGO_BITMAP, nullptr);
    QX_PROC(OutlineBlt)(&s.s, 0, 0, 'A', GGO_GRAY8_BITMAP, nullptr);
  });
  add("DrawOutlineText: null text, record and rect, bad lengths and rects", [](const Files&) {
    const RECT rect{0, 0, 16, 16};
    Section s;
    DibSurface empty{};
    EXPECT_EQ(QX_PROC(DrawOutlineText)(&s.s, "ab", -1, nullptr, 0), 0);
    EXPECT_EQ(QX_PROC(DrawOutlineText)(&empty, "ab", -1, &rect, 0), 0);
    QX_PROC(DrawOutlineText)(nullptr, "ab", -1, &rect, 0);
    // The null text gets each length as it stands. For the real text 5 becomes 2, which ends it
    // just before the line break, while -1, 0 and -7 go through unchanged.
    for (int length : {-1, 0, 5, -7}) {
      QX_PROC(DrawOutlineText)(&s.s, nullptr, length, &rect, DT_WORDBREAK);
      QX_PROC(DrawOutlineText)(&s.s, "ab\ncd", length == 5 ? 2 : length, &rect, DT_WORDBREAK);
    }
    // An empty rectangle, one with its right edge left of its left edge, and one reversed both
    // ways: with word breaking, none of them has room for a character, and the layout must still
    // come to an end.
    for (const RECT& r : {RECT{0, 0, 0, 0}, RECT{0, 0, -5, 16}, RECT{10, 10, 0, 0}}) {
      QX_PROC(DrawOutlineText)(&s.s, "abc def", -1, &r, DT_WORDBREAK);
      QX_PROC(DrawOutlineText)(&s.s, "abc def", -1, &r, 0);
    }
  });
  add("DrawOutlineText2: null text, record and rect, negative spacing", [](const Files&) {
    const RECT rect{0, 0, 16, 16};
    Section s;
    EXPECT_EQ(QX_PROC(DrawOutlineText2)(&s.s, "ab", -1, nullptr, 0, 1, 1), 0);
    QX_PROC(DrawOutlineText2)(nullptr, "ab", -1, &rect, 0, 1, 1);
    QX_PROC(DrawOutlineText2)(&s.s, nullptr, -1, &rect, DT_WORDBREAK, 1, 1);
    // The valid rectangle is included so that negative spacing is also tried where text would fit.
    // -100 outweighs the 16-pixel rectangle, and INT_MIN pushes the position sums to the edge of
    // an int.
    for (const RECT& r : {rect, RECT{0, 0, 0, 0}, RECT{0, 0, -5, 16}}) {
      QX_PROC(DrawOutlineText2)(&s.s, "ab\ncd ef", -1, &r, DT_WORDBREAK, -100, -100);
      QX_PROC(DrawOutlineText2)(&s.s, "ab\ncd ef", -1, &r, DT_WORDBREAK, INT_MIN, INT_MIN);
    }
  });

  // Particles
  add("ptc_ReAllocMatters: null set, zero and negative counts", [](const Files&) {
    EXPECT_EQ(QX_PROC(ptc_ReAllocMatters)(nullptr, 4), nullptr);
    EXPECT_EQ(QX_PROC(ptc_ReAllocMatters)(nullptr, -1), nullptr);
    for (int count : {0, -1, INT_MIN}) {
      ParticleMatters* set = PointSet(4);
      ASSERT_NE(set, nullptr);
      // The result replaces the pointer passed in, and the old one is not used after the call. A
      // null result is accepted.
      set = QX_PROC(ptc_ReAllocMatters)(set, count);
      if (set != nullptr) {
        // Creating and moving particles walks the resized set, so a count that no longer agrees
        // with its storage would show up here.
        QX_PROC(ptc_Create)(16, set);
        QX_PROC(ptc_Move)(16, set);
      }
      // Runs for a null result too, which ptc_DeleteParticleMatters has to accept; the next case
      // tests that on its own.
      QX_PROC(ptc_DeleteParticleMatters)(set);
    }
  });
  add("ptc_DeleteParticleMatters, ptc_Create, ptc_Move, ptc_AutoPos, ptc_UserPos: null set",
      [](const Files&) {
        QX_PROC(ptc_DeleteParticleMatters)(nullptr);
        QX_PROC(ptc_Create)(16, nullptr);
        EXPECT_EQ(QX_PROC(ptc_Move)(16, nullptr), 0);
        QX_PROC(ptc_AutoPos)(nullptr, 0, 0, 8, 6);
        QX_PROC(ptc_UserPos)(nullptr, 1, 2);
      });
  add("ptc_CreatePowder: zero and negative counts", [](const Files&) {
    for (int count : {0, -1, INT_MIN}) {
      ParticleMatters* set = PointSet(count);
      // Refusing the count with null is allowed. A set that does come back must survive creation,
      // movement, positioning and deletion.
      if (set == nullptr) continue;
      QX_PROC(ptc_Create)(16, set);
      QX_PROC(ptc_Move)(16, set);
      // The corners are passed in reverse, 8, 6 before 0, 0, to test a rectangle of negative size
      // as well.
      QX_PROC(ptc_AutoPos)(set, 8, 6, 0, 0);
      QX_PROC(ptc_DeleteParticleMatters)(set);
    }
  });
  add("ptc_CreateBltPowder: zero and negative sizes and counts", [](const Files&) {
    // A half size of 0 is the one bad block size whose refusal is required; the sets below may be
    // refused or made.
    EXPECT_EQ(BlockSet(0, 0, 8, 6, 4, 0), nullptr);
    const struct {
      int left, top, right, bottom, maxAlive, half;
    } sets[] = {{0, 0, 8, 6, 4, -2},  {8, 6, 0, 0, 4, 1},        {0, 0, 0, 0, 4, 1},
                {0, 0, 8, 6, 0, 1},   {0, 0, 8, 6, -1, 1},       {0, 0, 8, 6, INT_MIN, 1},
                {0, 0, 8, 6, 4, INT_MIN}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 4, 1}};
    // Each row spoils the half size, the rectangle or the limit. In the last one the width is
    // INT_MAX - INT_MIN = 4294967295, which an int cannot hold.
    for (const auto& b : sets) {
      ParticleMatters* set = BlockSet(b.left, b.top, b.right, b.bottom, b.maxAlive, b.half);
      if (set == nullptr) continue;
      QX_PROC(ptc_Create)(16, set);
      QX_PROC(ptc_Move)(16, set);
      QX_PROC(ptc_AutoPos)(set, b.right, b.bottom, b.left, b.top);
      QX_PROC(ptc_DeleteParticleMatters)(set);
    }
  });
  add("ptc_RenderColorParticle, ptc_RenderImageParticle: null set and surfaces", [](const Files&) {
    qx_test::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
    const std::vector<uint8_t> before = dst.Snapshot();
    ParticleMatters* set = LiveSet();
    ASSERT_NE(set, nullptr);
    // The calls up to the comparison leave out the set, the destination or the source in turn,
    // with the other arguments valid.
    QX_PROC(ptc_RenderColorParticle)(dst.get(), nullptr, RGB(255, 0, 0), nullptr, 1);
    QX_PROC(ptc_RenderColorParticle)(nullptr, set, RGB(255, 0, 0), nullptr, 1);
    QX_PROC(ptc_RenderImageParticle)(nullptr, dst.get(), 0, 0, src.get(), 0, 0, nullptr, 0, 0, 1);
    QX_PROC(ptc_RenderImageParticle)(set, dst.get(), 0, 0, nullptr, 0, 0, nullptr, 0, 0, 1);
    QX_PROC(ptc_RenderImageParticle)(set, nullptr, 0, 0, src.get(), 0, 0, nullptr, 0, 0, 1);
    EXPECT_EQ(dst.Snapshot(), before) << "a null set or surface drew";
    // The same set with nothing missing must draw. This proves that it held live particles, so the
    // silence above was due to the null arguments.
    QX_PROC(ptc_RenderImageParticle)(set, dst.get(), 0, 0, src.get(), 0, 0, nullptr, 0, 0, 1);
    EXPECT_NE(dst.Snapshot(), before) << "the control call drew nothing";
    QX_PROC(ptc_DeleteParticleMatters)(set);
  });
  add("ptc_BlockBlt: null set and surfaces", [](const Files&) {
    qx_test::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
    QX_PROC(ptc_BlockBlt)(nullptr, dst.get(), src.get());
    ParticleMatters* set = BlockSet(0, 0, 8, 6, 4, 1);
    ASSERT_NE(set, nullptr);
    QX_PROC(ptc_BlockBlt)(set, nullptr, nullptr);
    QX_PROC(ptc_BlockBlt)(set, dst.get(), nullptr);
    QX_PROC(ptc_BlockBlt)(set, nullptr, src.get());
    QX_PROC(ptc_DeleteParticleMatters)(set);
  });
  add("ptc_ColorEraseParticle, ptc_ImageEraseParticle: null set and surfaces", [](const Files&) {
    qx_test::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
    // Without a set these calls may still change dst, which is why the snapshot is taken only
    // after them.
    QX_PROC(ptc_ColorEraseParticle)(16, nullptr, dst.get(), RGB(1, 2, 3), nullptr, src.get());
    QX_PROC(ptc_ImageEraseParticle)(16, nullptr, dst.get(), src.get(), nullptr, src.get());
    QX_PROC(ptc_ImageEraseParticle)(16, nullptr, nullptr, nullptr, nullptr, nullptr);
    ParticleMatters* set = LiveSet();
    ASSERT_NE(set, nullptr);
    const std::vector<uint8_t> before = dst.Snapshot();
    QX_PROC(ptc_ColorEraseParticle)(16, set, nullptr, RGB(1, 2, 3), nullptr, nullptr);
    QX_PROC(ptc_ImageEraseParticle)(16, set, dst.get(), nullptr, nullptr, nullptr);
    QX_PROC(ptc_ImageEraseParticle)(16, set, nullptr, src.get(), nullptr, nullptr);
    // With a live set but no destination or no source, nothing may reach dst. The calls that pass
    // no dst are here only to return.
    EXPECT_EQ(dst.Snapshot(), before) << "a null dest or source drew particles";
    QX_PROC(ptc_DeleteParticleMatters)(set);
  });

  // Splines
  add("InitSpline: null curve, zero and negative counts", [](const Files&) {
    EXPECT_EQ(QX_PROC(InitSpline)(nullptr, 3), 0);
    const SplineCurve zero{};
    for (int count : {0, -1, INT_MIN}) {
      SplineCurve curve{};
      // A refused count must give 0 and leave the curve zeroed, so that passing it to DeleteSpline
      // or CalcSpline later meets an empty curve.
      EXPECT_EQ(QX_PROC(InitSpline)(&curve, count), 0) << count;
      EXPECT_EQ(memcmp(&curve, &zero, sizeof curve), 0) << count;
    }
  });
  add("DeleteSpline, BuildSpline, CalcSpline: null and empty curves", [](const Files&) {
    QX_PROC(DeleteSpline)(nullptr);
    QX_PROC(BuildSpline)(nullptr);
    EXPECT_EQ(QX_PROC(CalcSpline)(nullptr, 0.5f), 0.0f);
    SplineCurve empty{};
    QX_PROC(BuildSpline)(&empty);
    EXPECT_EQ(QX_PROC(CalcSpline)(&empty, 0.5f), 0.0f);
    QX_PROC(DeleteSpline)(&empty);
  });
  add("BuildSpline, CalcSpline: segment counts without arrays", [](const Files&) {
    for (int count : {2, -3, INT_MIN}) {
      SplineCurve curve{};
      // The count claims segments while the rest of the curve is zero. For 2 the functions would
      // have to read arrays that are not there, so trusting the count alone would crash. The
      // results are not checked.
      curve.segmentCount = count;
      QX_PROC(BuildSpline)(&curve);
      QX_PROC(CalcSpline)(&curve, 0.5f);
    }
  });

  // Audio
  add("acm_BeginDecode: null formats and outputs", [](const Files&) {
    WAVEFORMATEX pcm{};
    QX_PROC(wav_SetWaveFormat)(1, 8, 8000, &pcm);
    WAVEFORMATEX dst{};
    DWORD bytes = 0;
    EXPECT_EQ(QX_PROC(acm_BeginDecode)(nullptr, 4, 4, &dst, &bytes), 0);
    EXPECT_EQ(QX_PROC(acm_BeginDecode)(&pcm, 4, 4, nullptr, &bytes), 0);
    EXPECT_EQ(QX_PROC(acm_BeginDecode)(&pcm, 4, 4, &dst, nullptr), 0);
    EXPECT_EQ(QX_PROC(acm_BeginDecode)(nullptr, 0, 0, nullptr, nullptr), 0);
    // Valid pointers with sizes of 0: the outcome is open, and acm_EndDecode clears up after
    // either.
    QX_PROC(acm_BeginDecode)(&pcm, 0, 0, &dst, &bytes);
    QX_PROC(acm_EndDecode)();
  });
  add("acm_Decode: null buffers, with and without a stream", [](const Files&) {
    // Closes any stream first, so that the call with two null buffers really runs without one.
    QX_PROC(acm_EndDecode)();
    EXPECT_EQ(QX_PROC(acm_Decode)(nullptr, nullptr), 0);
    WAVEFORMATEX pcm{}, dst{};
    QX_PROC(wav_SetWaveFormat)(1, 8, 8000, &pcm);
    DWORD bytes = 0;
    BYTE in[4] = {0x80, 0x80, 0x80, 0x80}, out[64];
    // The first two rounds leave out the output, then the input; the third is the control that
    // must decode. Beginning again each time keeps one round's failure from affecting the next.
    for (int side = 0; side < 3; ++side)
      if (QX_PROC(acm_BeginDecode)(&pcm, 4, 4, &dst, &bytes) == 1) {
        EXPECT_EQ(QX_PROC(acm_Decode)(side == 1 ? nullptr : in, side == 0 ? nullptr : out),
                  side == 2 ? 1 : 0);
        QX_PROC(acm_EndDecode)();
      }
  });
  add("acm_AddDriver, acm_RemoveDriver: null names and entries, invalid handles",
      [](const Files& f) {
        AcmDriverEntry entry{};
        EXPECT_EQ(QX_PROC(acm_AddDriver)(nullptr, nullptr, &entry), 0);
        EXPECT_EQ(QX_PROC(acm_AddDriver)(f.Missing().c_str(), "DriverProc", &entry), 0);
        EXPECT_EQ(QX_PROC(acm_AddDriver)("kernel32.dll", nullptr, &entry), 0);
        // After three refusals the entry must still be empty, with no module handle left in it
        // from a driver that was not added.
        EXPECT_EQ(entry.module, nullptr);
        EXPECT_EQ(entry.driverId, nullptr);
        EXPECT_EQ(QX_PROC(acm_AddDriver)(f.Missing().c_str(), "DriverProc", nullptr), 0);
        EXPECT_EQ(QX_PROC(acm_AddDriver)("kernel32.dll", "NoSuchEntry", nullptr), 0);
        QX_PROC(acm_RemoveDriver)(nullptr);
        // The numbers are only handle values that refer to nothing. Removal must return and clear
        // both fields.
        AcmDriverEntry bad{reinterpret_cast<HMODULE>(0x1234), reinterpret_cast<HACMDRIVERID>(0x5678)};
        QX_PROC(acm_RemoveDriver)(&bad);
        EXPECT_EQ(bad.module, nullptr);
        EXPECT_EQ(bad.driverId, nullptr);
      });
  add("acm_ScanDrivers: null path and entry name", [](const Files& f) {
    QX_PROC(acm_ScanDrivers)(nullptr, nullptr);
    QX_PROC(acm_ScanDrivers)(nullptr, "DriverProc");
    EXPECT_EQ(QX_PROC(acm_ScanDrivers)(f.Path("x").c_str(), nullptr), 0);
    // A match that does not load, with a null entry name. (An empty path would
    // search the current drive's root; the ACM tests script that search.)
    qxtest::WriteFile(f.Path("x.acm"), {0});
    EXPECT_EQ(QX_PROC(acm_ScanDrivers)(f.Path("").c_str(), nullptr), 1);
    // Takes the file away again, because the children share one folder and later scans would find
    // it.
    DeleteFileA(f.Path("x.acm").c_str());
    QX_PROC(acm_FreeDrivers)();
  });
  add("wav_SetWaveFormat: null format, zero and negative numbers", [](const Files&) {
    EXPECT_EQ(QX_PROC(wav_SetWaveFormat)(1, 8, 8000, nullptr), 0u);
    WAVEFORMATEX format{};
    QX_PROC(wav_SetWaveFormat)(0, 0, 0, &format);
    QX_PROC(wav_SetWaveFormat)(-1, -8, 0xFFFFFFFFu, &format);
    // The product of these two values is far beyond an int; the case asks only that the call
    // returns.
    QX_PROC(wav_SetWaveFormat)(INT_MIN, INT_MIN, 8000, &format);
  });
  add("wav_ParseWaveResource: null image and outputs", [](const Files&) {
    const std::vector<uint8_t> image = WaveImage();
    // The caller may leave out each output and still learn from the 1 that the image is a good
    // one.
    EXPECT_EQ(QX_PROC(wav_ParseWaveResource)(image.data(), nullptr, nullptr, nullptr, nullptr), 1);
    const WAVEFORMATEX* format = nullptr;
    DWORD count = 0, size = 0;
    const void* data = nullptr;
    QX_PROC(wav_ParseWaveResource)(nullptr, &format, &count, &data, &size);
    QX_PROC(wav_ParseWaveResource)(nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  add("wav_GetWaveForResource: null and invalid modules, null names", [](const Files&) {
    const WAVEFORMATEX* format = nullptr;
    DWORD count = 0, size = 0;
    const void* data = nullptr;
    // A null module means the running program to the Win32 resource calls, which has no such
    // resource; the other value is no module at all.
    for (HMODULE module : {HMODULE{}, reinterpret_cast<HMODULE>(kBadHandle)}) {
      EXPECT_EQ(QX_PROC(wav_GetWaveForResource)(module, nullptr, &format, &count, &data, &size), 0);
      EXPECT_EQ(QX_PROC(wav_GetWaveForResource)(module, "NOSUCH", nullptr, nullptr, nullptr,
                                                 nullptr),
                0);
    }
  });
  add("wav_OpenWaveForFile: null name and record", [](const Files& f) {
    WaveFile wave;
    const WaveFile zero{};
    for (int load : {0, 1}) {
      memset(&wave, 0, sizeof wave);
      EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(nullptr, &wave, load), 0);
      EXPECT_EQ(memcmp(&wave, &zero, sizeof wave), 0);
      EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(f.Missing().c_str(), &wave, load), 0);
      // A failed open must not leave a handle, a pointer or a size in the record, in either load
      // mode.
      EXPECT_EQ(memcmp(&wave, &zero, sizeof wave), 0);
      EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(f.Wav().c_str(), nullptr, load), 0);
      EXPECT_EQ(QX_PROC(wav_OpenWaveForFile)(nullptr, nullptr, load), 0);
    }
  });
  add("wav_CloseWaveForFile: null record, invalid handle", [](const Files&) {
    EXPECT_EQ(QX_PROC(wav_CloseWaveForFile)(nullptr), 0);
    WaveFile wave{};
    wave.file = kBadHandle;
    // A failed close of the handle gives 0, but the record must be zero afterwards.
    EXPECT_EQ(QX_PROC(wav_CloseWaveForFile)(&wave), 0);
    const WaveFile zero{};
    EXPECT_EQ(memcmp(&wave, &zero, sizeof wave), 0);
  });
  add("mixer_OpenDevice: null and invalid windows, no such device", [](const Files&) {
    EXPECT_EQ(QX_PROC(mixer_OpenDevice)(nullptr, 9999), 0);
    EXPECT_EQ(QX_PROC(mixer_OpenDevice)(kBadWindow, 0xFFFFFFFFu), 0);
    // This device may exist, so no result is demanded, and the close pairs with an open that
    // succeeded.
    QX_PROC(mixer_OpenDevice)(kBadWindow, 0);
    QX_PROC(mixer_CloseDevice)();
  });
  add("mixer_MixCntlParam: null references and details", [](const Files&) {
    DWORD value = 0;
    const MixerControlRef none{};
    EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 4, nullptr, 0), 0);
    EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 4, &value, 1), 0);
    EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 0, &value, 0), 0);
    // Most machines without sound hardware have no mixer; the remaining checks then do not run.
    if (QX_PROC(mixer_OpenDevice)(nullptr, 0) == 1) {
      EXPECT_EQ(QX_PROC(mixer_MixCntlParam)(none, 4, &value, 0), 0);
      const MixerControlRef volume = QX_PROC(mixer_GetMixCntlInfo)(
          MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, QX_MIXER_DESTINATION_ITSELF,
          MIXERCONTROL_CONTROLTYPE_VOLUME);
      if (volume.control != nullptr) {
        // With a real control the null details and the size of 0 reach further into the call than
        // the empty reference did. Only the return matters.
        QX_PROC(mixer_MixCntlParam)(volume, 4, nullptr, 0);
        QX_PROC(mixer_MixCntlParam)(volume, 0, &value, 0);
      }
    }
    QX_PROC(mixer_CloseDevice)();
  });
  add("mixer_ValueFadeBegin: null request", [](const Files&) {
    EXPECT_EQ(QX_PROC(mixer_ValueFadeBegin)(nullptr), nullptr);
    QX_PROC(mixer_ValueFadeEnd)();
  });

  // Media devices, none open
  add("mid_OpenDevice, mid_Play: null and missing names, null and invalid windows",
      [](const Files& f) {
        EXPECT_EQ(QX_PROC(mid_OpenDevice)(nullptr), 0);
        // A close follows each doubtful open, so that a device which did open does not stay open
        // for the calls after it.
        QX_PROC(mid_CloseDevice)();
        QX_PROC(mid_OpenDevice)("");
        QX_PROC(mid_CloseDevice)();
        EXPECT_EQ(QX_PROC(mid_OpenDevice)(f.Missing().c_str()), 0);
        EXPECT_EQ(QX_PROC(mid_Play)(nullptr), 0);
        EXPECT_EQ(QX_PROC(mid_Play)(kBadWindow), 0);
        QX_PROC(mid_CloseDevice)();
      });
  add("cd_*: null buffers and outputs, null and invalid windows, nothing open", [](const Files&) {
    char buffer[8] = {};
    // The two ways to offer no room are tested apart: no buffer with a size of 16, and a buffer
    // with a size of 0.
    EXPECT_EQ(QX_PROC(cd_GetDiscID)(nullptr, 16), 0);
    EXPECT_EQ(QX_PROC(cd_GetDiscID)(buffer, 0), 0);
    EXPECT_EQ(QX_PROC(cd_GetLength)(1, nullptr, nullptr), 0);
    EXPECT_EQ(QX_PROC(cd_GetLength)(-1, nullptr, nullptr), 0);
    EXPECT_EQ(QX_PROC(cd_GetPosition)(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(QX_PROC(cd_Play)(nullptr, 1, 0, 0), 0);
    EXPECT_EQ(QX_PROC(cd_Play)(kBadWindow, -1, -1, -1), 0);
    EXPECT_EQ(QX_PROC(cd_PlayEx)(kBadWindow, 0, 0), 0);
  });
  add("mci_AVIOpenFile, mci_AVICloseFile: null and missing names, null and invalid windows",
      [](const Files& f) {
        EXPECT_EQ(QX_PROC(mci_AVIOpenFile)(nullptr, f.Missing().c_str(), 0, 0, MCI_FORMAT_FRAMES),
                  0);
        EXPECT_EQ(QX_PROC(mci_AVIOpenFile)(kBadWindow, f.Missing().c_str(), -5, -5, 0), 0);
        QX_PROC(mci_AVIOpenFile)(nullptr, nullptr, 0, 0, MCI_FORMAT_FRAMES);
        // The open above with a null name might have succeeded, so this close is not judged. The
        // next one must give 0, as nothing can be open any more.
        QX_PROC(mci_AVICloseFile)(nullptr);
        EXPECT_EQ(QX_PROC(mci_AVICloseFile)(nullptr), 0);
        EXPECT_EQ(QX_PROC(mci_AVICloseFile)(kBadWindow), 0);
      });
  add("mci_AVIPlay, mci_AVIPlayArea, mci_AVIsPlay, mci_AVIStep: bad windows and counts, nothing open",
      [](const Files&) {
        QX_PROC(mci_AVIPlay)(nullptr, 0, 0);
        QX_PROC(mci_AVIPlay)(kBadWindow, 0, 1);
        QX_PROC(mci_AVIPlayArea)(nullptr, 0, 0, 0, 0);
        QX_PROC(mci_AVIPlayArea)(kBadWindow, 5, 0, 0, 1);
        EXPECT_EQ(QX_PROC(mci_AVIsPlay)(nullptr), 0);
        EXPECT_EQ(QX_PROC(mci_AVIsPlay)(kBadWindow), 0);
        EXPECT_EQ(QX_PROC(mci_AVIStep)(0, 0), 0u);
        EXPECT_EQ(QX_PROC(mci_AVIStep)(0, 0xFFFFFFFFu), 0u);
        // Stops whatever the play calls above might have started before the next case begins.
        QX_PROC(mci_AVIStop)();
      });
  add("AVIThreadPlayFile: null and missing names, null and invalid windows", [](const Files& f) {
    // The expected answer is 1 even without a file or a window, so a bad name is not reported by
    // this call. The stop ends the playback before the next start, and the last check sees that
    // nothing plays.
    EXPECT_EQ(QX_PROC(AVIThreadPlayFile)(nullptr, nullptr), 1);
    QX_PROC(AVIThreadStop)();
    EXPECT_EQ(QX_PROC(AVIThreadPlayFile)(kBadWindow, f.Missing().c_str()), 1);
    QX_PROC(AVIThreadStop)();
    EXPECT_EQ(QX_PROC(AVIThreadIsPlay)(), 0);
  });

  // Desktop utilities
  add("SearchModeIndex: null mode", [](const Files&) {
    EXPECT_EQ(QX_PROC(SearchModeIndex)(nullptr), -1);
  });
  add("CreateDisplayModeMenu2: null filter", [](const Files&) {
    // The menu is attached to no window, and Windows frees only menus that belong to one, so the
    // case destroys it.
    HMENU menu = QX_PROC(CreateDisplayModeMenu2)(100, nullptr);
    if (menu != nullptr) DestroyMenu(menu);
  });
  add("ChangeResolution, RestoreResolution: null and invalid owners, indices outside",
      [](const Files&) {
        for (HWND owner : {HWND{}, kBadWindow}) {
          // Refusing these indices also means that the test run does not switch the screen. With
          // no change made, RestoreResolution must give 0 too.
          for (int index : {-1, INT_MIN, 9999}) EXPECT_EQ(QX_PROC(ChangeResolution)(owner, index), 0);
          EXPECT_EQ(QX_PROC(RestoreResolution)(owner), 0);
        }
      });
  add("CenteringWindow, CenteringWindowClient: null and invalid windows", [](const Files&) {
    for (HWND window : {HWND{}, kBadWindow}) {
      QX_PROC(CenteringWindow)(window, 0);
      QX_PROC(CenteringWindowClient)(window, 0);
    }
  });
  add("ScanDriveForVolumeLabel*: null labels, reversed ranges", [](const Files&) {
    QX_PROC(ScanDriveForVolumeLabel)(nullptr);
    QX_PROC(ScanDriveForVolumeLabel2)(nullptr, 'a', 'z');
    QX_PROC(ScanDriveForVolumeLabel3)(nullptr, 'a', 'z', DRIVE_FIXED);
    // A range from 'z' down to 'a' contains no drive, so the answer must be 0 even for a usable
    // label.
    EXPECT_EQ(QX_PROC(ScanDriveForVolumeLabel2)("x", 'z', 'a'), 0);
    EXPECT_EQ(QX_PROC(ScanDriveForVolumeLabel3)(nullptr, 'z', 'a', DRIVE_FIXED), 0);
  });
  add("EnumFaces: null and invalid DCs", [](const Files&) {
    QX_PROC(EnumFaces)(nullptr, DEFAULT_CHARSET, nullptr);
    QX_PROC(EnumFaces)(kBadDC, DEFAULT_CHARSET, nullptr);
  });
  add("SetFontParam: null face name and font", [](const Files&) {
    LOGFONTA font;
    // With 'X' in every byte, an empty face name can only come from the call having written the
    // terminator for the null name.
    memset(&font, 'X', sizeof font);
    QX_PROC(SetFontParam)(12, FW_NORMAL, nullptr, &font);
    EXPECT_EQ(font.lfFaceName[0], '\0');
    QX_PROC(SetFontParam)(12, FW_NORMAL, "Face", nullptr);
    QX_PROC(SetFontParam)(-12, -1, nullptr, nullptr);
  });
  add("GetFaceName: indices outside the table", [](const Files&) {
    // -1 and 128 are tried as the nearest indices outside the table at either end, and the
    // extremes of int for arithmetic on the index.
    for (int index : {-1, 128, INT_MIN, INT_MAX})
      EXPECT_EQ(QX_PROC(GetFaceName)(index), nullptr) << index;
  });
  add("imm_*: null records and strings, invalid context, negative capacity", [](const Files&) {
    QX_PROC(imm_InitCompositionString)(nullptr, "a", "b", 10, 1);
    QX_PROC(imm_AddChar)('a', nullptr);
    QX_PROC(imm_BackSpace)(nullptr);
    QX_PROC(imm_GetCompositionString)(nullptr, GCS_RESULTSTR, nullptr);
    // Static storage gives the record zeroed, so the first call meets a defined state.
    static ImeTextRecord record;
    QX_PROC(imm_InitCompositionString)(&record, nullptr, nullptr, 0, 1);
    for (HIMC context : {HIMC{}, reinterpret_cast<HIMC>(kBadHandle)})
      QX_PROC(imm_GetCompositionString)(context, GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_COMPREADSTR,
                                        &record);
    for (int capacity : {-1, INT_MIN, INT_MAX}) {
      // The record is set up afresh for each capacity. Then one character is added and three are
      // taken away, to go on deleting beyond the one just added.
      QX_PROC(imm_InitCompositionString)(&record, "ab", "cd", capacity, 1);
      QX_PROC(imm_AddChar)('x', &record);
      QX_PROC(imm_BackSpace)(&record);
      QX_PROC(imm_BackSpace)(&record);
      QX_PROC(imm_BackSpace)(&record);
    }
  });
  add("code_*: null sides, zero and negative counts", [](const Files&) {
    const WCHAR wide[] = L"ab";
    // Each call passes text of the type its function reads; the element type of the destination
    // follows from the signature.
    CopyRefusals(QX_PROC(code_AnsiToWide), "ab");
    CopyRefusals(QX_PROC(code_GenericToWide), "ab");
    CopyRefusals(QX_PROC(code_WideToAnsi), wide);
    CopyRefusals(QX_PROC(code_WideToGeneric), wide);
    CopyRefusals(QX_PROC(code_GenericToAnsi), "ab");
    CopyRefusals(QX_PROC(code_AnsiToGeneric), "ab");
  });

  // Pushed directly and not through add, because it draws with a blitter and has to run again with
  // MMX forbidden.
  c.push_back({"BilinearBlt: source rectangles without area", true, [](const Files&) {
                 qx_test::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
                 const std::vector<uint8_t> before = dst.Snapshot();
                 // POINT serves as a width and height pair. The destination stays a valid 8 x 6,
                 // so only the source size can be the reason to refuse.
                 for (const POINT& size : {POINT{0, 6}, POINT{8, 0}, POINT{-8, 6}, POINT{8, -6},
                                           POINT{INT_MIN, 6}, POINT{8, INT_MIN}})
                   QX_PROC(BilinearBlt)(dst.get(), 0, 0, 8, 6, src.get(), 0, 0, size.x, size.y);
                 EXPECT_EQ(dst.Snapshot(), before) << "a source without area drew";
               }});
  AddBlitterCases(&c);
  return c;
}

// ---- Running the cases in children ----

const char kChildFlag[] = "--qx-bad-arguments=";

// In a child: "--qx-bad-arguments=PASS:FIRST:FOLDER" ends the command line.
bool ChildArguments(int* pass, int* first, Files* files) {
  // Searches the raw command line instead of argv, so that a folder with spaces in it stays in one
  // piece.
  const char* flag = strstr(GetCommandLineA(), kChildFlag);
  if (flag == nullptr) return false;
  // Must start at 0: %n stores the characters read so far but does not count as a conversion, so a
  // missing last colon still gives 2 and shows only as used == 0. For "1:27:C:\tmp" used is 5.
  int used = 0;
  if (sscanf(flag + strlen(kChildFlag), "%d:%d:%n", pass, first, &used) != 2 || used == 0)
    return false;
  // The folder is the rest of the line, so the colon after a drive letter does no harm, but
  // nothing may follow the flag.
  files->folder = flag + strlen(kChildFlag) + used;
  while (!files->folder.empty() && files->folder.back() == '"') files->folder.pop_back();
  return true;
}

// Runs the pass's cases from `first`, each reported as "qx-case N begin",
// then its failures, then "qx-case N end ok|fail".
void RunChild(int pass, int first, const Files& files) {
  // The setting belongs to this child's own copy of the DLL data, so the parent and the children
  // of the first pass are not affected.
  if (pass == 1) QX_PROC(SetUsageMMX)(0);
  const std::vector<Case> cases = Cases();
  for (size_t i = static_cast<size_t>(first); i < cases.size(); ++i) {
    // Skipped cases keep their numbers, so an index means the same case in both passes.
    if (pass == 1 && !cases[i].blitter) continue;
    printf("qx-case %u begin\n", static_cast<unsigned>(i));
    // Output to a pipe is buffered. Without the flush a crash would take the begin line with it,
    // and the parent could not tell which case died.
    fflush(stdout);
    // Failures are caught here and not counted against the child's own test. The child can
    // therefore exit with 0 after a failed case, and the parent does the reporting.
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      cases[i].run(files);
    }
    // Printed before the end line, because the parent reports with whatever it has collected by
    // the time that line arrives. The reporter's scope is closed by now, so gtest's normal
    // reporting is back.
    for (int k = 0; k < results.size(); ++k) {
      const testing::TestPartResult& r = results.GetTestPartResult(k);
      if (r.failed())
        printf("%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
    }
    bool failed = false;
    for (int k = 0; k < results.size(); ++k) failed = failed || results.GetTestPartResult(k).failed();
    printf("qx-case %u end %s\n", static_cast<unsigned>(i), failed ? "fail" : "ok");
    fflush(stdout);
  }
}

// What the parent needs to know to go on: inCase still true after the child has gone means that
// the case lastBegun crashed or hung. The defaults describe a child that never started a case.
struct ChildRun {
  int lastBegun = -1;       // the case the child was in, or -1
  bool inCase = false;      // begun and not ended
  bool timedOut = false;
  DWORD exitCode = 0;
  std::string output;       // everything since the last begin
};

// Starts a child at case `first` and follows it until it exits, or until a
// case runs longer than the time-out (the child is then ended). Ended cases
// are judged as they come.
ChildRun RunChildProcess(int pass, int first, const Files& files,
                         const std::vector<Case>& cases) {
  ChildRun run;
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  // The filter makes the child run this same test, which then finds the flag and takes the child's
  // part. The flag comes last because ChildArguments reads the folder up to the end of the line.
  std::string line = std::string("\"") + exe +
                     "\" --gtest_filter=BadArguments.EveryExportReturnsFromBadInput "
                     "--gtest_brief=1 " +
                     kChildFlag + std::to_string(pass) + ":" + std::to_string(first) + ":" +
                     files.folder;
  // The child can write to the pipe only if it inherits the handle, so the pipe's handles are made
  // inheritable.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    ADD_FAILURE() << "no pipe";
    // The default record, with inCase false and exit code 0, makes the caller leave the pass
    // without reporting a second failure.
    return run;
  }
  // Only the write end is meant for the child, so the read end is taken out of the inheritance.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION child{};
  // CreateProcessA takes a pointer to writable characters, so the line is copied into a buffer
  // with its own terminator.
  std::vector<char> commandLine(line.begin(), line.end());
  commandLine.push_back('\0');
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &child);
  // The parent's copy of the write end is of no more use. With it closed, the child's copy is the
  // last one, and the pipe breaks when the child ends.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    ADD_FAILURE() << "the child did not start: " << GetLastError();
    return run;
  }
  const DWORD kTimeoutMs = 15000;  // per case, and for the start
  // The clock starts before the first line, so a child that hangs while starting is ended too.
  DWORD lastProgress = GetTickCount();
  std::string pending;
  auto consume = [&](const std::string& text) {
    unsigned index = 0;
    char what[8] = {};
    // The search for " begin" is needed because sscanf already returns 1 once the number is read:
    // "qx-case 5 end ok" would otherwise pass as the start of case 5.
    if (sscanf(text.c_str(), "qx-case %u begin", &index) == 1 &&
        text.find(" begin") != std::string::npos) {
      run.lastBegun = static_cast<int>(index);
      run.inCase = true;
      // Dropping the earlier text means that a report shows only what the failing case printed.
      run.output.clear();
    } else if (sscanf(text.c_str(), "qx-case %u end %7s", &index, what) == 2) {
      run.inCase = false;
      if (strcmp(what, "ok") != 0)
        ADD_FAILURE() << cases[index].name << (pass == 1 ? " (MMX forbidden)" : "") << ":\n"
                      << run.output;
    } else {
      run.output += text + "\n";
    }
    // Whole lines of any kind restart the clock, so the time-out measures silence since the last
    // line.
    lastProgress = GetTickCount();
  };
  // Reads what the child has written so far and takes its whole lines.
  auto drain = [&]() {
    DWORD available = 0, got = 0;
    char buffer[4096];
    // The pipe is asked first because ReadFile on an empty pipe waits, and the loop below would
    // then not get to its time-out check. After the child's end the peek fails and the loop stops.
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      // A read can end in the middle of a line, so the incomplete tail waits in pending for the
      // next one.
      pending.append(buffer, got);
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        std::string text = pending.substr(0, end);
        // The child's standard output is in text mode and ends its lines with a carriage return
        // and a line feed.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        pending.erase(0, end + 1);
        consume(text);
      }
    }
  };
  for (;;) {
    // Draining inside the loop also keeps the pipe from filling up, which would block the child in
    // its own output and look like a hang.
    drain();
    if (WaitForSingleObject(child.hProcess, 5) == WAIT_OBJECT_0) {
      // The child may have written between the last drain and its exit, and a crash report depends
      // on exactly those lines.
      drain();
      // Text without a final line end, such as the last words of a crash, is kept for the report.
      run.output += pending;
      break;
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32 ms.
    if (GetTickCount() - lastProgress > kTimeoutMs) {
      run.timedOut = true;
      TerminateProcess(child.hProcess, 99);
      // TerminateProcess returns before the process is gone; waiting makes the exit code final.
      WaitForSingleObject(child.hProcess, INFINITE);
      break;
    }
  }
  GetExitCodeProcess(child.hProcess, &run.exitCode);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  CloseHandle(readEnd);
  return run;
}

// One test plays both parts. With the flag on the command line it runs cases and returns; without
// it, it prepares the files, starts children and judges them.
TEST(BadArguments, EveryExportReturnsFromBadInput) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  int pass = 0, first = 0;
  Files files;
  if (ChildArguments(&pass, &first, &files)) {
    RunChild(pass, first, files);
    return;
  }
  // Only the folder of this temporary path is used; the files in it get the fixed names that Files
  // knows.
  const std::string bmp = qxtest::TempPath("bad_arguments");
  files.folder = bmp.substr(0, bmp.find_last_of("\\/"));
  qxtest::WriteFile(files.Bmp(), qxtest::BmpImage::Make(4, 3, 24).Bytes());
  qxtest::WriteFile(files.Wav(), WaveImage());
  // The parent's list supplies the names and the number of cases; it runs none of them itself.
  const std::vector<Case> cases = Cases();
  for (int p : {0, 1}) {
    int next = 0;
    // Each round either moves next beyond the case that died or leaves the loop, so the pass comes
    // to an end even if every case crashes.
    while (next < static_cast<int>(cases.size())) {
      const ChildRun run = RunChildProcess(p, next, files, cases);
      const char* mode = p == 1 ? " (MMX forbidden)" : "";
      // The child ended in the middle of a case. If one started at 0 dies in case 12, that case is
      // reported and the next child starts at 13.
      if (run.inCase) {
        ADD_FAILURE() << cases[run.lastBegun].name << mode
                      << (run.timedOut ? ": did not return" : ": crashed, exit code ")
                      << (run.timedOut ? "" : std::to_string(run.exitCode)) << "\n"
                      << run.output;
        next = run.lastBegun + 1;
        continue;
      }
      // Here the child ended between cases, before the first or after the last. There is no case
      // to blame or to skip, so the failure is reported once and the pass ends.
      if (run.timedOut || run.exitCode != 0)
        ADD_FAILURE() << "the child" << mode << " ended with " << run.exitCode
                      << (run.timedOut ? " (stopped)" : "") << " after case " << run.lastBegun
                      << "\n" << run.output;
      break;
    }
  }
}

}  // namespace
