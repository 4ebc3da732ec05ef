// The blends and mask transitions as a host sees them: the DLL loaded by name
// and the differential runs through the exports.
#include <windows.h>

#include "tests/host/host_dll.h"
#include "tests/support/bad_arguments.h"
#include "tests/host/blitter_cases.h"
#include "tests/support/blend_model.h"

namespace {

using qxtest::CaseFolder;

// Calls the blend, mask and colour exports of the loaded DLL. The resolved entry points are
// gathered in one struct and passed to the shared differential checks, while the saturating colour
// add is tested by hand on a tiny surface. For bad arguments, each table row adapts one export to
// a common signature, so one generator can make the cases for all rows and one runner can repeat
// them with the MMX loops forbidden.
qxtest::Api Api() {
  return qxtest::Api{QX_PROC(SetUsageMMX),  QX_PROC(IsMMX),         QX_PROC(AlphaBlendBlt),
                        QX_PROC(FillAlpha),    QX_PROC(MaskAlphaBlt),  QX_PROC(MaskAlphaBlt2),
                        QX_PROC(MaskTimeAlphaBlt)};
}

TEST(BlendExports, DifferentialThroughTheDll) {
  const qxtest::Api api = Api();
  ASSERT_EQ(api.isMMX(), 1) << "the MMX loops would not be exercised";
  qxtest::AlphaBlendDifferential(api, 21, 1500);
  qxtest::FillAlphaDifferential(api, 22, 1000);
  qxtest::MaskAlphaDifferential(api, 23, 1500);
  qxtest::MaskTimeDifferential(api, 24, 1500);
}

TEST(BlendExports, AddColorValueThroughTheDll) {
  auto addColorValue = QX_PROC(AddColorValue);
  std::mt19937 rng(5);
  qxtest::Surface s(2, 2, 24, rng);
  // Six bytes are the two 24-bit pixels of a row. Starting at 250, they saturate on anything above
  // 5.
  for (int y = 0; y < 2; ++y) memset(s.At(0, y), 250, 6);
  // Only the low byte of 300 counts: 300 - 256 = 44, and 250 + 44 = 294 stops at 255. The two
  // neighbours checked below must keep 250.
  addColorValue(s.get(), 1, 1, 3, 1, 300);  // adds 44, saturating
  EXPECT_EQ(s.At(1, 1)[0], 255);
  EXPECT_EQ(s.At(0, 1)[2], 250);
  EXPECT_EQ(s.At(1, 0)[0], 250);
  const std::vector<uint8_t> before = s.Bytes();
  // A run clipped to the surface instead of refused would turn 250 into 251 and show in the
  // comparison.
  addColorValue(s.get(), 0, 0, 100, 1, 1);  // past the pixel rows: refused
  qxtest::ExpectBytes(before, s, "refused run");
}


// ---- Bad arguments ----

const std::vector<qxhost::Blitter> kBlitters = {
    {"FastBlt", 1, 0, [](DibSurface* const* s, int w, int h) {
       // The lambdas capture nothing, which lets them convert to the plain function pointer of the
       // row.
       QX_PROC(FastBlt)(s[0], 0, 0, w, h, s[1], 0, 0);
     }},
    {"AlphaBlendBlt", 2, 0, [](DibSurface* const* s, int w, int h) {
       // Two sources make slots 0 to 2 bad in four ways each, 12 cases; with the valid call and
       // six sizes without area this row gives 19.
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
       // Three sources use up the four surfaces RunBlit builds; a row with more would index past
       // its array.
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
       QX_PROC(BilinearBlt)(s[0], 0, 0, w, h, s[1], 0, 0, w, h);
     }},
    {"ReviseHSB", 0, 0, [](DibSurface* const* s, int w, int h) {
       QX_PROC(ReviseHSB)(s[0], 0, 0, w, h, 0.3, -0.2, 0.0, 0);
     }},
};

TEST(BadArguments, Blitters) {
  ASSERT_NE(qxhost::Dll(), nullptr);
  std::vector<qxtest::BadCase> cases = qxhost::BlitterCases(kBlitters);
  // The BilinearBlt row passes one size for both rectangles, so a bad source size beside a good
  // destination needs its own case.
  cases.push_back({"BilinearBlt: source rectangles without area", [](const CaseFolder&) {
                 qxtest::TestSurface dst(8, 6, 24, 1), src(8, 6, 24, 2);
                 const std::vector<uint8_t> before = dst.Snapshot();
                 // INT_MIN stands beside -8 because negating it overflows an int.
                 for (const POINT& size : {POINT{0, 6}, POINT{8, 0}, POINT{-8, 6}, POINT{8, -6},
                                           POINT{INT_MIN, 6}, POINT{8, INT_MIN}})
                   QX_PROC(BilinearBlt)(dst.get(), 0, 0, 8, 6, src.get(), 0, 0, size.x, size.y);
                 EXPECT_EQ(dst.Snapshot(), before) << "a source without area drew";
               }});
  qxtest::RunBadArguments(cases, nullptr, qxhost::kBlitterPasses);
}

}  // namespace
