// The floating-point frame of every export that computes in floating point.
// Hosts may run with x87 or SSE exceptions unmasked (Pascal runtimes unmask
// invalid operation, divide by zero and overflow); the library's arithmetic
// must never trap, and the host must find its control words and exception
// flags as it left them.
#pragma once
#include <stdint.h>

namespace qx {

class FpuScope {
 public:
  enum Precision {
    kHostPrecision,  // the host's x87 precision and rounding, MXCSR rounding and FZ/DAZ kept
    kDoubles,        // x87 at 53 bits; MXCSR takes the x87 rounding, without FZ/DAZ
  };

  // Saves the x87 control word and exception flags and, where the library's
  // SSE code may run (ScopesUseMxcsr), MXCSR; then masks every exception, keeping the rounding.
  explicit FpuScope(Precision precision = kHostPrecision);
  // Drops the flags the library's arithmetic raised, gives back the host's
  // own, and restores both control words.
  ~FpuScope();

  FpuScope(const FpuScope&) = delete;
  FpuScope& operator=(const FpuScope&) = delete;

 private:
  uint16_t control_ = 0, status_ = 0;
  uint32_t mxcsr_ = 0;
  bool loadedControl_ = false;
};

// Whether the scopes read and write MXCSR: only where the library's SSE
// code may run (SSE2, and a system that saves the XMM registers). Asked once;
// ForgetScopeAnswer makes the next scope ask again, for tests that change the
// system's answer.
bool ScopesUseMxcsr();
void ForgetScopeAnswer();

}  // namespace qx
