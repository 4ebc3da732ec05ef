#include <cpuid.h>
#include <gtest/gtest.h>

#include "frame/mmx_switch.h"
#include "qx_utility.h"

namespace {

// Restores both flags, whatever a test did to them.
class MmxSwitch : public testing::Test {
 protected:
  void SetUp() override {
    present_ = qx::mmxPresent;
    disabled_ = qx::mmxDisabled;
    qx::mmxDisabled = 0;
  }
  void TearDown() override {
    qx::mmxPresent = present_;
    qx::mmxDisabled = disabled_;
  }
  int present_ = 0, disabled_ = 0;
};

TEST_F(MmxSwitch, IsMmxIsTheFeatureBitAlone) {
  unsigned a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(__get_cpuid(1, &a, &b, &c, &d));
  EXPECT_EQ(IsMMX(), static_cast<int>((d >> 23) & 1));
  // The attach step records the same answer.
  EXPECT_EQ(qx::mmxPresent, IsMMX());
}

TEST_F(MmxSwitch, SwitchReportsThePreviousStateOfTheSwitch) {
  EXPECT_EQ(SetUsageMMX(5), 1);  // allowed before, still allowed
  EXPECT_EQ(qx::mmxDisabled, 0);
  EXPECT_EQ(SetUsageMMX(0), 1);  // allowed before, now forbidden
  EXPECT_EQ(qx::mmxDisabled, 1);
  EXPECT_EQ(SetUsageMMX(0), 0);  // already forbidden
  EXPECT_EQ(SetUsageMMX(-1), 0);
  EXPECT_EQ(qx::mmxDisabled, 0);
}

TEST_F(MmxSwitch, PathNeedsBothFlags) {
  qx::mmxPresent = 0;
  EXPECT_EQ(SetUsageMMX(1), 1);  // the switch alone is reported
  EXPECT_FALSE(qx::MmxPathAllowed());
  qx::mmxPresent = 1;
  EXPECT_TRUE(qx::MmxPathAllowed());
  SetUsageMMX(0);
  EXPECT_FALSE(qx::MmxPathAllowed());
}

}  // namespace
