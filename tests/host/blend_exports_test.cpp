// The blends and mask transitions as a host sees them: the DLL loaded by name
// and the differential runs through the exports.
#include <windows.h>

#include "tests/blit/core/blend_model.h"

namespace {

class BlendExports : public testing::Test {
 protected:
  static void SetUpTestSuite() { dll_ = LoadLibraryA("qx_utility.dll"); }
  static void TearDownTestSuite() {
    if (dll_ != nullptr) FreeLibrary(dll_);
    dll_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(dll_, nullptr) << "qx_utility.dll did not load"; }

  template <class Fn>
  static Fn Get(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dll_, name)));
  }
  static blendtest::Api Api() {
    return blendtest::Api{Get<decltype(&SetUsageMMX)>("SetUsageMMX"),
                          Get<decltype(&IsMMX)>("IsMMX"),
                          Get<decltype(&AlphaBlendBlt)>("AlphaBlendBlt"),
                          Get<decltype(&FillAlpha)>("FillAlpha"),
                          Get<decltype(&MaskAlphaBlt)>("MaskAlphaBlt"),
                          Get<decltype(&MaskAlphaBlt2)>("MaskAlphaBlt2"),
                          Get<decltype(&MaskTimeAlphaBlt)>("MaskTimeAlphaBlt")};
  }
  static HMODULE dll_;
};

HMODULE BlendExports::dll_ = nullptr;

TEST_F(BlendExports, DifferentialThroughTheDll) {
  const blendtest::Api api = Api();
  ASSERT_EQ(api.isMMX(), 1) << "the MMX loops would not be exercised";
  blendtest::AlphaBlendDifferential(api, 21, 1500);
  blendtest::FillAlphaDifferential(api, 22, 1000);
  blendtest::MaskAlphaDifferential(api, 23, 1500);
  blendtest::MaskTimeDifferential(api, 24, 1500);
}

TEST_F(BlendExports, AddColorValueThroughTheDll) {
  auto addColorValue = Get<decltype(&AddColorValue)>("AddColorValue");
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
