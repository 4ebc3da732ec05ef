// Runs a test once for every table of row loops in the library's list: the
// table is made the one in use for the test and the previous one is put back
// afterwards. A table this processor cannot run is skipped, and the skip says
// so.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blit/row_tables.h"
#include "frame/cpu_dispatch.h"

namespace qxtest {

class EveryTable : public testing::TestWithParam<qx::RowTable> {
 protected:
  void SetUp() override {
    saved_ = qx::CurrentRowTable();
    if (!qx::UseRowTable(GetParam()))
      GTEST_SKIP() << "this processor cannot run the " << qx::InfoOf(GetParam()).name
                   << " loops";
  }
  void TearDown() override { qx::UseRowTable(saved_); }
  const qx::RowLoops& Loops() const { return qx::LoopsOf(GetParam()); }

 private:
  qx::RowTable saved_ = qx::RowTable::kMmx;
};

inline std::vector<qx::RowTable> AllTables() {
  std::vector<qx::RowTable> ids;
  for (const qx::RowTableInfo& t : qx::RowTables()) ids.push_back(t.id);
  return ids;
}

inline std::string TableName(const testing::TestParamInfo<qx::RowTable>& info) {
  return qx::InfoOf(info.param).name;
}

}  // namespace qxtest

#define QX_EVERY_TABLE(suite) \
  INSTANTIATE_TEST_SUITE_P(, suite, testing::ValuesIn(qxtest::AllTables()), qxtest::TableName)
