// Runs a test once for every table of row loops: the table is made the one in
// use for the test and the previous one is put back afterwards. A table this
// processor cannot run is skipped, and the skip says so.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "blit/row_loops.h"
#include "frame/cpu_dispatch.h"

namespace qxtest {

class EveryTable : public testing::TestWithParam<qx::RowTable> {
 protected:
  void SetUp() override {
    saved_ = qx::CurrentRowTable();
    if (!qx::UseRowTable(GetParam()))
      GTEST_SKIP() << "this processor cannot run the " << qx::LoopsOf(GetParam()).name
                   << " loops";
  }
  void TearDown() override { qx::UseRowTable(saved_); }
  const qx::RowLoops& Loops() const { return qx::LoopsOf(GetParam()); }

 private:
  qx::RowTable saved_ = qx::RowTable::kMmx;
};

inline std::string TableName(const testing::TestParamInfo<qx::RowTable>& info) {
  return qx::LoopsOf(info.param).name;
}

}  // namespace qxtest

#define QX_EVERY_TABLE(suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(, suite,                                                       \
                           testing::Values(qx::RowTable::kMmx, qx::RowTable::kSse2,       \
                                           qx::RowTable::kAvx2),                          \
                           qxtest::TableName)
