// The list of row-loop tables and the choice among them: QX_CPU names a table
// of the list, a name the processor and operating system cannot run or that
// the list does not know leaves the best table that runs, and a table that
// cannot run is refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "blit/row_tables.h"
#include "frame/cpu_dispatch.h"

namespace {

using qx::RowTable;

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
  RowTable table_ = RowTable::kMmx;
};

std::string Pick(const char* wanted, const qx::CpuFeatures& cpu, RowTable* table) {
  char message[160];
  *table = qx::PickRowTable(wanted, cpu, message, sizeof message);
  return message;
}

// Processors and systems the choice must serve, this machine or not: an SSE2
// or AVX2 processor under a system that does not save its registers reports
// neither (DetectCpu folds the system's answer in).
TEST(RowTableChoice, NamedTableOrTheBestThatRuns) {
  const qx::CpuFeatures noVectors = {true, false, false}, sse2 = {true, true, false},
                        avx2 = {true, true, true}, noMmx = {false, false, false};
  const struct {
    const char* wanted;
    qx::CpuFeatures cpu;
    RowTable table;
    const char* message;
  } cases[] = {
      {nullptr, avx2, RowTable::kAvx2, ""},
      {"", sse2, RowTable::kSse2, ""},
      {nullptr, noVectors, RowTable::kMmx, ""},
      {nullptr, noMmx, RowTable::kMmx, ""},
      {"mmx", avx2, RowTable::kMmx, ""},
      {"sse2", avx2, RowTable::kSse2, ""},
      {"avx2", avx2, RowTable::kAvx2, ""},
      {"sse2", noVectors, RowTable::kMmx,
       "QX_CPU=sse2: this processor cannot run those loops; using mmx\n"},
      {"avx2", sse2, RowTable::kSse2,
       "QX_CPU=avx2: this processor cannot run those loops; using sse2\n"},
      {"plain", avx2, RowTable::kAvx2, "QX_CPU=plain: not one of mmx, sse2, avx2; using avx2\n"},
      {"SSE2", noVectors, RowTable::kMmx, "QX_CPU=SSE2: not one of mmx, sse2, avx2; using mmx\n"},
  };
  for (const auto& c : cases) {
    RowTable table;
    const std::string message = Pick(c.wanted, c.cpu, &table);
    const char* label = c.wanted != nullptr ? c.wanted : "(unset)";
    EXPECT_EQ(table, c.table) << label;
    EXPECT_EQ(message, c.message) << label;
  }
}

TEST_F(CpuDispatch, AttachTakesTheNamedTableOrTheBest) {
  // DetectCpu's sse2 and avx2 hold only where the system saves the registers.
  const qx::CpuFeatures f = qx::DetectCpu();
  const RowTable best = f.avx2 ? RowTable::kAvx2 : f.sse2 ? RowTable::kSse2 : RowTable::kMmx;
  EXPECT_EQ(qx::BestRowTable(), best);
  const struct {
    const char* name;
    RowTable table;
  } cases[] = {
      {"mmx", RowTable::kMmx},
      {"sse2", f.sse2 ? RowTable::kSse2 : best},
      {"avx2", f.avx2 ? RowTable::kAvx2 : best},
      {"avx512", best},
      {"", best},
      {nullptr, best},
  };
  for (const auto& c : cases) {
    const char* label = c.name != nullptr ? c.name : "(unset)";
    SetCpu(c.name);
    qx::UseRowTable(RowTable::kMmx);
    qx::ChooseRowTable();
    EXPECT_EQ(qx::CurrentRowTable(), c.table) << label;
    EXPECT_EQ(qx::rowLoops, &qx::LoopsOf(c.table)) << label;
  }
}

TEST_F(CpuDispatch, ATableThatCannotRunIsRefused) {
  const qx::CpuFeatures f = qx::DetectCpu();
  EXPECT_TRUE(qx::UseRowTable(RowTable::kMmx));
  EXPECT_EQ(qx::UseRowTable(RowTable::kSse2), f.sse2);
  EXPECT_EQ(qx::CurrentRowTable(), f.sse2 ? RowTable::kSse2 : RowTable::kMmx);
  EXPECT_EQ(qx::UseRowTable(RowTable::kAvx2), f.avx2);
  // AVX2 implies SSE2, and SSE2 implies MMX.
  EXPECT_TRUE(!f.avx2 || f.sse2);
  EXPECT_TRUE(!f.sse2 || f.mmx);
  if (!f.avx2) GTEST_LOG_(INFO) << "this processor cannot run the avx2 loops";
  if (!f.sse2) GTEST_LOG_(INFO) << "this processor cannot run the sse2 loops";
}

// Every table is complete once the tables below it fill what it leaves
// empty, and an entry it leaves empty is the one of the table below.
TEST(RowTableList, EveryEntryIsSetAndEmptyOnesComeFromBelow) {
  constexpr size_t kEntry = sizeof(qx::CopyRowsFn);
  auto entry = [](const qx::RowLoops& loops, size_t at) {
    uintptr_t p = 0;
    memcpy(&p, reinterpret_cast<const unsigned char*>(&loops) + at, kEntry);
    return p;
  };
  const qx::RowLoops* below = nullptr;
  std::string names;
  for (const qx::RowTableInfo& t : qx::RowTables()) {
    names += std::string(names.empty() ? "" : " ") + t.name;
    EXPECT_EQ(&qx::InfoOf(t.id), &t);
    const qx::RowLoops& filled = qx::LoopsOf(t.id);
    for (size_t at = 0; at < sizeof filled; at += kEntry) {
      EXPECT_NE(entry(filled, at), 0u) << t.name << " entry " << at / kEntry;
      const uintptr_t own = entry(*t.own, at);
      const uintptr_t expected = own != 0 ? own : below != nullptr ? entry(*below, at) : 0;
      if (expected != 0) {
        EXPECT_EQ(entry(filled, at), expected) << t.name << " entry " << at / kEntry;
      }
    }
    below = &filled;
  }
  EXPECT_EQ(names, "mmx sse2 avx2");
  EXPECT_EQ(memcmp(&qx::LoopsOf(RowTable::kMmx), &qx::kMmxLoops, sizeof qx::kMmxLoops), 0);
  // The AVX2 table brings no scaling loop of its own: it runs the SSE2 one.
  EXPECT_EQ(qx::kAvx2Loops.bilinearRows, nullptr);
  EXPECT_EQ(qx::LoopsOf(RowTable::kAvx2).bilinearRows, qx::LoopsOf(RowTable::kSse2).bilinearRows);
}

}  // namespace
