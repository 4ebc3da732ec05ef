// The choice of row-loop table at attach: QX_CPU names one, a name the
// processor cannot run or does not know leaves the best table, and a table
// the processor lacks is refused.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "blit/row_loops.h"
#include "frame/cpu_dispatch.h"

namespace {

// A null value removes the variable. With _putenv an empty value removes it too, so on Windows the
// "" and null cases below reach the library in the same state.
void SetCpu(const char* value) {
#ifdef _WIN32
  _putenv((std::string("QX_CPU=") + (value != nullptr ? value : "")).c_str());
#else
  if (value != nullptr)
    setenv("QX_CPU", value, 1);
  else
    unsetenv("QX_CPU");
#endif
}

class CpuDispatch : public testing::Test {
 protected:
  void SetUp() override {
    const char* now = getenv("QX_CPU");
    had_ = now != nullptr;
    // Copied into a string, because the text getenv returns may change or go away once SetCpu
    // alters the environment.
    if (had_) saved_ = now;
    table_ = qx::CurrentRowTable();
  }
  void TearDown() override {
    SetCpu(had_ ? saved_.c_str() : nullptr);
    qx::UseRowTable(table_);
  }

 private:
  bool had_ = false;
  std::string saved_;
  qx::RowTable table_ = qx::RowTable::kMmx;
};

TEST_F(CpuDispatch, TheNamedTableOrTheBest) {
  const qx::RowTable best = qx::BestRowTable();
  const struct {
    const char* name;
    qx::RowTable table;
  } cases[] = {{"mmx", qx::RowTable::kMmx},
               {"plain", qx::RowTable::kMmx},
               {"sse2", qx::CpuRuns(qx::RowTable::kSse2) ? qx::RowTable::kSse2 : best},
               {"avx2", qx::CpuRuns(qx::RowTable::kAvx2) ? qx::RowTable::kAvx2 : best},
               {"avx512", best},
               {"", best},
               {nullptr, best}};
  for (const auto& c : cases) {
    SetCpu(c.name);
    // Starting from the MMX table means that a better table found afterwards was picked by
    // ChooseRowTable and not left over from the case before.
    qx::UseRowTable(qx::RowTable::kMmx);
    qx::ChooseRowTable();
    EXPECT_EQ(qx::CurrentRowTable(), c.table) << (c.name != nullptr ? c.name : "(unset)");
    // The enum and the loop pointer are separate state that must move together; drawing code that
    // goes through rowLoops would otherwise run another table's loops.
    EXPECT_EQ(qx::rowLoops, &qx::LoopsOf(c.table));
  }
}

TEST_F(CpuDispatch, ATableTheProcessorLacksIsRefused) {
  const qx::CpuFeatures f = qx::DetectCpu();
  EXPECT_TRUE(qx::UseRowTable(qx::RowTable::kMmx));
  EXPECT_EQ(qx::UseRowTable(qx::RowTable::kSse2), f.sse2);
  // A refused switch leaves the table of the line before in place, so without SSE2 this is still
  // MMX.
  EXPECT_EQ(qx::CurrentRowTable(), f.sse2 ? qx::RowTable::kSse2 : qx::RowTable::kMmx);
  EXPECT_EQ(qx::UseRowTable(qx::RowTable::kAvx2), f.avx2);
  // AVX2 implies SSE2, and SSE2 implies MMX.
  EXPECT_TRUE(!f.avx2 || f.sse2);
  EXPECT_TRUE(!f.sse2 || f.mmx);
  if (!f.avx2) GTEST_LOG_(INFO) << "this processor cannot run the avx2 loops";
  if (!f.sse2) GTEST_LOG_(INFO) << "this processor cannot run the sse2 loops";
}

}  // namespace
