// The floating-point frame of the exports: under any host setting the
// library's arithmetic runs masked in the host's precision and rounding, and
// the host gets its control words and exception flags back.
#include "frame/fpu_scope.h"

#include <gtest/gtest.h>
#include <stdint.h>

#if defined(__i386__) || defined(__x86_64__)
#include "tests/support/fpu_words.h"

namespace {

using qxtest::HasSse;
using qxtest::LoadFpu;
using qxtest::ReadFpu;
using Words = qxtest::FpuWords;

// x87 arithmetic that overflows (and is inexact); with the overflow
// unmasked the store traps.
void OverflowX87() {
  volatile double big = 1e300, product = 0;
  __asm__ volatile("fldl %1\n\tfmul %%st(0), %%st(0)\n\tfstpl %0" : "=m"(product) : "m"(big));
}

// Divides by zero on the x87 (a host's own flag, raised while masked).
void DivideByZeroX87() {
  volatile double one = 1, zero = 0, quotient = 0;
  __asm__ volatile("fldl %1\n\tfdivl %2\n\tfstpl %0" : "=m"(quotient) : "m"(one), "m"(zero));
}

const uint16_t kOwnControl = 0x037F;
const uint32_t kOwnMxcsr = 0x1F80;

TEST(FpuScope, MasksInTheHostsPrecisionAndRoundingAndGivesTheWordsBack) {
  const struct {
    uint16_t control;
    uint32_t mxcsr;
  } hosts[] = {
      {0x1332, 0x1900},  // a Pascal runtime: invalid, zero divide and overflow unmasked
      {0x037F, 0x1F80},  // a C host: everything masked
      {0x0C72, 0xE000},  // toward zero, 24 bits; SSE toward zero with FZ, all unmasked
      {0x0A7F, 0x1FC0},  // upward, 53 bits; SSE masked with DAZ
  };
  for (const auto& h : hosts) {
    SCOPED_TRACE(testing::Message() << std::hex << h.control << " " << h.mxcsr);
    LoadFpu(h.control, h.mxcsr);
    const Words host = ReadFpu();
    Words inside;
    {
      qx::FpuScope scope;
      OverflowX87();
      inside = ReadFpu();
    }
    const Words after = ReadFpu();
    LoadFpu(kOwnControl, kOwnMxcsr);
    EXPECT_EQ(inside.control, host.control | 0x3F);
    EXPECT_EQ(inside.flags & 0x08, 0x08) << "the overflow was raised, masked";
    EXPECT_EQ(inside.mxcsr, HasSse() ? host.mxcsr | 0x1F80 : 0u);
    EXPECT_EQ(after.control, host.control);
    EXPECT_EQ(after.flags, 0) << "no flag of the library's is left pending";
    EXPECT_EQ(after.mxcsr, host.mxcsr);
  }
}

TEST(FpuScope, KeepsTheHostsOwnFlagsAndDropsTheLibrarys) {
  LoadFpu(kOwnControl, kOwnMxcsr | 0x04);  // MXCSR with a zero-divide flag of its own
  DivideByZeroX87();
  const Words host = ReadFpu();
  ASSERT_EQ(host.flags, 0x04);
  {
    qx::FpuScope outer;
    {
      qx::FpuScope inner(qx::FpuScope::kDoubles);
      OverflowX87();
    }
    OverflowX87();
  }
  const Words after = ReadFpu();
  LoadFpu(kOwnControl, kOwnMxcsr);
  EXPECT_EQ(after.control, host.control);
  EXPECT_EQ(after.flags, host.flags);
  EXPECT_EQ(after.mxcsr, host.mxcsr);
}

// ReviseHSB's setting: x87 at 53 bits, and SSE in the x87 rounding mode
// without flush-to-zero or denormals-are-zero, whatever the host set there.
TEST(FpuScope, DoublesPinThePrecisionAndTakeTheX87Rounding) {
  LoadFpu(0x0F72, 0x9FC0);  // toward zero at 64 bits; SSE nearest with FZ and DAZ
  const Words host = ReadFpu();
  Words inside;
  {
    qx::FpuScope scope(qx::FpuScope::kDoubles);
    inside = ReadFpu();
  }
  const Words after = ReadFpu();
  LoadFpu(kOwnControl, kOwnMxcsr);
  EXPECT_EQ(inside.control, (host.control & ~0x0300) | 0x0200 | 0x3F);
  EXPECT_EQ(inside.mxcsr, HasSse() ? 0x7F80u : 0u);
  EXPECT_EQ(after.control, host.control);
  EXPECT_EQ(after.mxcsr, host.mxcsr);
}

}  // namespace
#endif
