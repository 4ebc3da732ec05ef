// Every blend and mask transition on random surfaces, both loops, against the
// reference model: every byte of the destination, padding and the bytes
// outside the clipped rectangle included.
#include "tests/blit/core/row_tables.h"
#include "tests/support/blend_model.h"

namespace {

const qxtest::Api kApi = {&SetUsageMMX, &IsMMX, &AlphaBlendBlt, &FillAlpha,
                             &MaskAlphaBlt, &MaskAlphaBlt2, &MaskTimeAlphaBlt};

// Once per table of row loops.
class BlendDifferential : public qxtest::EveryTable {
 protected:
  void SetUp() override {
    ASSERT_EQ(IsMMX(), 1) << "the MMX loops would not be exercised";
    qxtest::EveryTable::SetUp();
  }
};

TEST_P(BlendDifferential, AlphaBlendBlt) { qxtest::AlphaBlendDifferential(kApi, 11, 3000); }
TEST_P(BlendDifferential, FillAlpha) { qxtest::FillAlphaDifferential(kApi, 12, 2000); }
TEST_P(BlendDifferential, MaskAlphaBlt) { qxtest::MaskAlphaDifferential(kApi, 13, 3000); }
TEST_P(BlendDifferential, MaskTimeAlphaBlt) { qxtest::MaskTimeDifferential(kApi, 14, 3000); }

QX_EVERY_TABLE(BlendDifferential);

}  // namespace
