// Bad-argument cases of the blitters and ellipses, generated from one row per
// export: each surface argument in turn null, an empty record, a record
// without pixels or with invalid handles, and rectangles without area. They
// run a second time with the MMX loops forbidden (kBlitterPasses).
#pragma once
#include <limits.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "qx_utility.h"
#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"
#include "tests/support/surface_fixture.h"

namespace qxhost {

// s[0] is the destination, s[1..] the other surfaces in argument order.
using Draw = void (*)(DibSurface* const* s, int width, int height);

struct Blitter {
  const char* name;
  int sources;
  unsigned optional;  // bit k: surface k may be null and the call still draws
  Draw draw;
};

enum class Bad { kNone, kNull, kEmpty, kNoPixels, kBadHandles };

inline bool MmxAllowed() {
  const int was = QX_PROC(SetUsageMMX)(1);
  QX_PROC(SetUsageMMX)(was);
  return was == 1;
}

// FastBlt copies through GDI when the MMX loops do not run, and the fixture
// surfaces have no DCs: then a valid call draws nothing either.
inline bool DrawsWithoutDC(const Blitter& b) {
  return strcmp(b.name, "FastBlt") != 0 || (QX_PROC(IsMMX)() == 1 && MmxAllowed());
}

// Calls the blitter with surface `slot` made bad as `bad` and the rectangle
// width x height; a refused call must leave the destination's pixels as they
// were, and the control call (nothing bad) must change them.
inline void RunBlit(const Blitter& b, int slot, Bad bad, int width, int height) {
  qxtest::TestSurface dst(8, 6, 24, 1), a(8, 6, 24, 2), c(8, 6, 24, 3), d(8, 6, 24, 4);
  DibSurface* s[4] = {dst.get(), a.get(), c.get(), d.get()};
  DibSurface replaced{};
  if (bad != Bad::kNone) {
    if (bad == Bad::kNull) {
      s[slot] = nullptr;
    } else {
      if (bad == Bad::kNoPixels) {
        replaced = *s[slot];
        replaced.pixels = nullptr;
      } else if (bad == Bad::kBadHandles) {
        replaced = *s[slot];
        replaced.dc = qxtest::kBadDC;
        replaced.bitmap = reinterpret_cast<HBITMAP>(0x5678);
      }
      s[slot] = &replaced;
    }
  }
  const DibSurface record = replaced;
  const std::vector<uint8_t> before = dst.Snapshot();
  b.draw(s, width, height);
  if (slot == 0 && bad != Bad::kNone && bad != Bad::kBadHandles) {
    if (bad != Bad::kNull) {
      EXPECT_TRUE(qxtest::SameRecord(record, replaced)) << "the destination record changed";
    }
    return;
  }
  const bool draws = width > 0 && height > 0 &&
                     (bad == Bad::kNone || bad == Bad::kBadHandles || (b.optional >> slot & 1) != 0);
  if (!draws) {
    EXPECT_EQ(dst.Snapshot(), before) << "a refused call drew";
  } else if (bad == Bad::kNone && DrawsWithoutDC(b)) {
    EXPECT_NE(dst.Snapshot(), before) << "the control call drew nothing";
  }
  if (bad != Bad::kNone && bad != Bad::kNull) {
    EXPECT_TRUE(qxtest::SameRecord(record, replaced)) << "a surface record changed";
  }
}

// Every case of each row: valid, each surface bad in each way, each size
// without area.
inline std::vector<qxtest::BadCase> BlitterCases(const std::vector<Blitter>& rows) {
  static const char* const kBadNames[] = {"valid", "null", "empty record",
                                          "record without pixels", "invalid handles in the record"};
  std::vector<qxtest::BadCase> cases;
  for (const Blitter& b : rows) {
    auto add = [&](const std::string& what, int slot, Bad bad, int w, int h) {
      cases.push_back({std::string(b.name) + ": " + what,
                       [b, slot, bad, w, h](const qxtest::CaseFolder&) { RunBlit(b, slot, bad, w, h); }});
    };
    add("valid", 0, Bad::kNone, 8, 6);
    for (int slot = 0; slot <= b.sources; ++slot)
      for (Bad bad : {Bad::kNull, Bad::kEmpty, Bad::kNoPixels, Bad::kBadHandles})
        add(std::string(slot == 0 ? "destination " : "surface " + std::to_string(slot) + " ") +
                kBadNames[static_cast<int>(bad)],
            slot, bad, 8, 6);
    const struct {
      const char* what;
      int w, h;
    } sizes[] = {{"zero width", 0, 6},          {"zero height", 8, 0},
                 {"negative width", -8, 6},     {"negative height", 8, -6},
                 {"INT_MIN width", INT_MIN, 6}, {"INT_MIN height", 8, INT_MIN}};
    for (const auto& size : sizes) add(size.what, 0, Bad::kNone, size.w, size.h);
  }
  return cases;
}

inline void ForbidMmx() { QX_PROC(SetUsageMMX)(0); }

// As the loaded DLL starts, then with the MMX loops forbidden.
inline const std::vector<qxtest::BadPass> kBlitterPasses = {{"", nullptr},
                                                            {" (MMX forbidden)", &ForbidMmx}};

}  // namespace qxhost
