// Out of line and built with the baseline flags: the calls are opaque, so no
// floating-point work of an export can be moved across them, the x87
// register stack is empty at each of them, and the SSE instructions here run
// only where CPUID reports SSE.
#include "frame/fpu_scope.h"

#include "frame/cpu_dispatch.h"

namespace qx {

#if defined(__i386__) || defined(__x86_64__)
namespace {

constexpr uint16_t kX87Masks = 0x003F;    // IM DM ZM OM UM PM
constexpr uint16_t kX87Flags = 0x007F;    // the six exception flags and the stack fault
constexpr uint16_t kX87Summary = 0x8080;  // busy and error summary, which follow the flags
constexpr uint16_t kX87Precision = 0x0300;
constexpr uint16_t kX87Double = 0x0200;
constexpr uint32_t kSseMasks = 0x1F80;
constexpr uint32_t kSseFlags = 0x003F;

#ifdef __x86_64__
bool HasSse() { return true; }
#else
// MXCSR is read and written only where the library's own SSE code may run:
// SSE2 on a system that saves the XMM registers, the dispatcher's answer.
// Where the system does not save them (the 95 family, NT 4.0) an SSE
// instruction faults, and no SSE code of the library runs there.
// 1 yes, 0 no, -1 until asked; every thread finds the same answer, so the
// unordered first writes agree.
volatile int sse = -1;

bool HasSse() {
  if (sse < 0) sse = DetectCpu().sse2 ? 1 : 0;
  return sse != 0;
}
#endif

// The 28-byte protected-mode x87 environment of fnstenv and fldenv.
struct X87Environment {
  uint32_t control, status, tag, ip, cs, dp, ds;
};

}  // namespace

FpuScope::FpuScope(Precision precision) {
  __asm__ volatile("fnstcw %0" : "=m"(control_));
  __asm__ volatile("fnstsw %0" : "=m"(status_));
  uint16_t control = control_ | kX87Masks;
  if (precision == kDoubles) control = (control & ~kX87Precision) | kX87Double;
  // A host that masks already (most C hosts) keeps its words untouched.
  loadedControl_ = control != control_;
  if (loadedControl_) __asm__ volatile("fldcw %0" ::"m"(control));
  if (!HasSse()) return;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr_));
  uint32_t mxcsr = mxcsr_ | kSseMasks;
  // The x87 rounding field (bits 10-11) has the same codes as MXCSR's (13-14).
  if (precision == kDoubles) mxcsr = kSseMasks | (uint32_t{control_} & 0x0C00u) << 3;
  if (((mxcsr ^ mxcsr_) & ~kSseFlags) != 0) __asm__ volatile("ldmxcsr %0" ::"m"(mxcsr));
}

FpuScope::~FpuScope() {
  uint16_t status;
  __asm__ volatile("fnstsw %0" : "=m"(status));
  if (((status ^ status_) & kX87Flags) != 0) {
    if ((status_ & kX87Flags) == 0) {
      __asm__ volatile("fnclex");
    } else {
      // The host had flags of its own set (a host that masks and polls them):
      // the environment is reloaded with the host's flags and the current
      // stack top and tags, so the register stack is untouched.
      X87Environment env;
      __asm__ volatile("fnstenv %0" : "=m"(env));
      env.status =
          (env.status & ~uint32_t{kX87Flags | kX87Summary}) | (status_ & (kX87Flags | kX87Summary));
      env.control = control_;
      __asm__ volatile("fldenv %0" ::"m"(env));
    }
  }
  if (loadedControl_) __asm__ volatile("fldcw %0" ::"m"(control_));
  if (!HasSse()) return;
  // MXCSR's flags come back too: the host's own, none of the library's. A
  // word the scope loaded differs from the host's, so this restores it too.
  uint32_t mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
  if (mxcsr != mxcsr_) __asm__ volatile("ldmxcsr %0" ::"m"(mxcsr_));
}

#else

FpuScope::FpuScope(Precision) {}
FpuScope::~FpuScope() {}

#endif

#if defined(__i386__)
bool ScopesUseMxcsr() { return HasSse(); }
void ForgetScopeAnswer() { sse = -1; }
#else
bool ScopesUseMxcsr() { return true; }
void ForgetScopeAnswer() {}
#endif

}  // namespace qx
