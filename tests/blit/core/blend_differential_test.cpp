// Every blend and mask transition on random surfaces, both loops, against the
// reference model: every byte of the destination, padding and the bytes
// outside the clipped rectangle included.
#include "tests/support/blend_model.h"

namespace {

const blendtest::Api kApi = {&SetUsageMMX, &IsMMX, &AlphaBlendBlt, &FillAlpha,
                             &MaskAlphaBlt, &MaskAlphaBlt2, &MaskTimeAlphaBlt};

class BlendDifferential : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(IsMMX(), 1) << "the MMX loops would not be exercised"; }
};

TEST_F(BlendDifferential, AlphaBlendBlt) { blendtest::AlphaBlendDifferential(kApi, 11, 3000); }
TEST_F(BlendDifferential, FillAlpha) { blendtest::FillAlphaDifferential(kApi, 12, 2000); }
TEST_F(BlendDifferential, MaskAlphaBlt) { blendtest::MaskAlphaDifferential(kApi, 13, 3000); }
TEST_F(BlendDifferential, MaskTimeAlphaBlt) { blendtest::MaskTimeDifferential(kApi, 14, 3000); }

}  // namespace
