// The blends and mask transitions as a host sees them: the DLL loaded by name
// and the differential runs through the exports.
#include <windows.h>

#include "tests/host/host_dll.h"
#include "tests/support/blend_model.h"

namespace {

blendtest::Api Api() {
  return blendtest::Api{QX_PROC(SetUsageMMX),  QX_PROC(IsMMX),         QX_PROC(AlphaBlendBlt),
                        QX_PROC(FillAlpha),    QX_PROC(MaskAlphaBlt),  QX_PROC(MaskAlphaBlt2),
                        QX_PROC(MaskTimeAlphaBlt)};
}

TEST(BlendExports, DifferentialThroughTheDll) {
  const blendtest::Api api = Api();
  ASSERT_EQ(api.isMMX(), 1) << "the MMX loops would not be exercised";
  blendtest::AlphaBlendDifferential(api, 21, 1500);
  blendtest::FillAlphaDifferential(api, 22, 1000);
  blendtest::MaskAlphaDifferential(api, 23, 1500);
  blendtest::MaskTimeDifferential(api, 24, 1500);
}

TEST(BlendExports, AddColorValueThroughTheDll) {
  auto addColorValue = QX_PROC(AddColorValue);
  std::mt19937 rng(5);
  blendtest::Surface s(2, 2, 24, rng);
  for (int y = 0; y < 2; ++y) memset(s.At(0, y), 250, 6);
  addColorValue(s.get(), 1, 1, 3, 1, 300);  // adds 44, saturating
  EXPECT_EQ(s.At(1, 1)[0], 255);
  EXPECT_EQ(s.At(0, 1)[2], 250);
  EXPECT_EQ(s.At(1, 0)[0], 250);
  const std::vector<uint8_t> before = s.Bytes();
  addColorValue(s.get(), 0, 0, 100, 1, 1);  // past the pixel rows: refused
  blendtest::ExpectBytes(before, s, "refused run");
}

}  // namespace
