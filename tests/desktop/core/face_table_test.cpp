// The face table alone: slots, the 128-face cap, cut names, and the slot
// lookup that answers null outside the table.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "desktop/face_table.h"
#include "qx_utility.h"

namespace {

TEST(FaceTable, HoldsAtMost128NamesEachCutTo31Bytes) {
  ASSERT_EQ(NumFaces(), 0);
  ASSERT_NE(GetFaceName(0), nullptr);
  EXPECT_STREQ(GetFaceName(0), "") << "an unfilled slot is empty";
  EXPECT_EQ(GetFaceName(-1), nullptr);
  EXPECT_EQ(GetFaceName(128), nullptr);
  EXPECT_NE(GetFaceName(127), nullptr);

  const std::string longName(40, 'L');
  EXPECT_TRUE(qx::AddFace(longName.c_str()));
  EXPECT_EQ(std::string(GetFaceName(0)), std::string(31, 'L'));
  for (int i = 1; i < 128; ++i) ASSERT_TRUE(qx::AddFace(("Face " + std::to_string(i)).c_str()));
  EXPECT_EQ(NumFaces(), 128);
  EXPECT_FALSE(qx::AddFace("One too many"));
  EXPECT_EQ(NumFaces(), 128);
  EXPECT_STREQ(GetFaceName(127), "Face 127");
  EXPECT_EQ(GetFaceName(5) - GetFaceName(4), 32) << "slots are 32 bytes apart";
}

}  // namespace
