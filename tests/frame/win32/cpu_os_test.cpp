// The vector tables need the operating system to save their registers:
// kernel32's IsProcessorFeaturePresent, looked up at run time, must report
// PF_XMMI64_INSTRUCTIONS_AVAILABLE. A kernel32 without it (the 95 family's)
// or a "no" leaves the MMX table, and QX_CPU=sse2 is refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <cpuid.h>
#include <string.h>

#include <string>

#include "frame/cpu_dispatch.h"
#include "frame/fpu_scope.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "tests/support/fpu_words.h"

namespace {

enum class Answer { kMissing, kNo, kYes };
// The fakes are plain function pointers without a context argument, so the test steers them
// through globals.
Answer answer;
// Set to 0 before each round; still 0 afterwards means that the fake was never called.
DWORD askedFeature;

BOOL WINAPI FakeFeature(DWORD feature) {
  askedFeature = feature;
  return answer == Answer::kYes ? TRUE : FALSE;
}

FARPROC WINAPI FakeGetProcAddress(HMODULE module, LPCSTR name) {
  // A name with an empty high word is an ordinal, not a string, and strcmp must not read through
  // it.
  if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 &&
      strcmp(name, "IsProcessorFeaturePresent") == 0)
    return answer == Answer::kMissing
               ? nullptr
               : reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&FakeFeature));
  // Other lookups get the real answer, so the override changes this one function alone.
  return ::GetProcAddress(module, name);
}

bool ProcessorHasSse2() {
  // CPUID leaf 1 reports SSE2 in bit 26 of EDX.
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) && ((d >> 26) & 1u) != 0;
}

class OsVectorState : public testing::Test {
 protected:
  void SetUp() override { table_ = qx::CurrentRowTable(); }
  // The override is local to the test body and gone by now, so the old table is judged by the real
  // system's answer.
  void TearDown() override { qx::UseRowTable(table_); }

 private:
  qx::RowTable table_ = qx::RowTable::kMmx;
};

TEST_F(OsVectorState, VectorTablesOnlyWhereTheSystemReportsXmmState) {
  if (!ProcessorHasSse2()) GTEST_SKIP() << "no SSE2 on this processor";
  qx::ScopedOverride guard(qx::kernel.GetProcAddress, &FakeGetProcAddress);
  // One process goes through all three answers, so detection has to ask again each time; an answer
  // kept from the first round would fail the last.
  for (Answer a : {Answer::kMissing, Answer::kNo, Answer::kYes}) {
    answer = a;
    askedFeature = 0;
    const bool saved = a == Answer::kYes;
    const qx::CpuFeatures cpu = qx::DetectCpu();
    EXPECT_EQ(cpu.sse2, saved) << static_cast<int>(a);
    // A "yes" does not prove AVX2, which the processor may lack; a missing function or a "no" must
    // rule it out.
    EXPECT_TRUE(saved || !cpu.avx2) << static_cast<int>(a);
    EXPECT_EQ(askedFeature, a == Answer::kMissing ? 0u : DWORD{PF_XMMI64_INSTRUCTIONS_AVAILABLE});
    EXPECT_EQ(qx::BestRowTable() != qx::RowTable::kMmx, saved) << static_cast<int>(a);
    EXPECT_EQ(qx::UseRowTable(qx::RowTable::kSse2), saved) << static_cast<int>(a);
    char message[160];
    const qx::RowTable picked = qx::PickRowTable("sse2", cpu, message, sizeof message);
    EXPECT_EQ(picked, saved ? qx::RowTable::kSse2 : qx::RowTable::kMmx);
    EXPECT_EQ(std::string(message),
              saved ? "" : "QX_CPU=sse2: this processor cannot run those loops; using mmx\n");
  }
}

// The floating-point scopes of the exports touch MXCSR only where the system
// saves it: on a system without the answer an SSE instruction would fault.
TEST_F(OsVectorState, FloatingPointScopesTouchMxcsrOnlyWhereTheSystemSavesIt) {
  if (!ProcessorHasSse2()) GTEST_SKIP() << "no SSE2 on this processor";
  qx::ScopedOverride guard(qx::kernel.GetProcAddress, &FakeGetProcAddress);
  const qxtest::FpuWords host = qxtest::ReadFpu();
  for (Answer a : {Answer::kMissing, Answer::kNo, Answer::kYes}) {
    answer = a;
    // The scopes keep their answer between uses, so it has to be dropped before the next one can
    // count.
    qx::ForgetScopeAnswer();
    const bool saved = a == Answer::kYes;
    EXPECT_EQ(qx::ScopesUseMxcsr(), saved) << static_cast<int>(a);
    // Bits 7 to 12 are the six exception masks. With them cleared, a scope that writes MXCSR shows
    // 0x1F80 inside, and one that leaves it alone shows 0.
    const uint32_t unmasked = host.mxcsr & ~0x1F80u;
    qxtest::LoadFpu(host.control, unmasked);
    uint32_t inside = 0;
    {
      const qx::FpuScope scope;
      inside = qxtest::ReadFpu().mxcsr;
    }
    const uint32_t after = qxtest::ReadFpu().mxcsr;
    // The host's word goes back before the checks, so that no test framework code runs with
    // exceptions unmasked.
    qxtest::LoadFpu(host.control, host.mxcsr);
    EXPECT_EQ(inside & 0x1F80u, saved ? 0x1F80u : 0u) << static_cast<int>(a);
    EXPECT_EQ(after, unmasked) << static_cast<int>(a);
  }
  // Otherwise the faked "yes" of the last round would stay in force for later tests.
  qx::ForgetScopeAnswer();
}

// No override here: the answer comes from the kernel32 the test runs on.
TEST_F(OsVectorState, WineReportsXmmState) {
  if (!ProcessorHasSse2()) GTEST_SKIP() << "no SSE2 on this processor";
  EXPECT_TRUE(qx::OsSavesXmm());
}

}  // namespace
