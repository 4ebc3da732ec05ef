// The x87 control word, its exception flags and MXCSR, read and set by
// tests that play hosts with their own floating-point settings.
#pragma once
#include <stdint.h>

namespace qxtest {

inline bool HasSse() { return __builtin_cpu_supports("sse"); }

struct FpuWords {
  uint16_t control = 0;
  uint16_t flags = 0;  // the x87 exception flags and the stack fault
  uint32_t mxcsr = 0;  // 0 without SSE
  bool operator==(const FpuWords& o) const {
    return control == o.control && flags == o.flags && mxcsr == o.mxcsr;
  }
};

inline FpuWords ReadFpu() {
  FpuWords w;
  uint16_t status;
  __asm__ volatile("fnstcw %0" : "=m"(w.control));
  __asm__ volatile("fnstsw %0" : "=m"(status));
  w.flags = status & 0x7F;
  if (HasSse()) __asm__ volatile("stmxcsr %0" : "=m"(w.mxcsr));
  return w;
}

// Clears the x87 flags, then loads both control words (MXCSR with the flags
// given in it).
inline void LoadFpu(uint16_t control, uint32_t mxcsr) {
  __asm__ volatile("fnclex");
  __asm__ volatile("fldcw %0" ::"m"(control));
  if (HasSse()) __asm__ volatile("ldmxcsr %0" ::"m"(mxcsr));
}

}  // namespace qxtest
