// The mixer value fade: one worker thread that moves a control from its value
// to a target by the clock, about every 20 ms. One critical section guards the
// run flag and every mixer call of the thread; the host stops it by clearing
// the flag under that lock and polling the thread's exit code.
#include <string.h>

#include "audio/fade_math.h"
#include "frame/fpu_scope.h"
#include "frame/module_hold.h"
#include "platform/kernel.h"
#include "platform/winmm.h"
#include "qx_utility.h"

namespace {

constexpr DWORD kStepMs = 20;
constexpr DWORD kNoControl = static_cast<DWORD>(-1);

HANDLE fadeThread = nullptr;
int running = 0;
CRITICAL_SECTION fadeLock;
FadeRequest requestCopy;
// The fade thread's start record; the thread holds the library's module, so a
// host's FreeLibrary during a fade leaves its code in place.
qx::HeldThread fadeStart;

DWORD Fade(const FadeRequest& request) {
  const qx::FpuScope fpu;
  const bool isSigned = request.signedControl != 0;

  qx::kernel.EnterCriticalSection(&fadeLock);
  const MixerControlRef ref =
      mixer_GetMixCntlInfo(request.destinationType, request.sourceType, request.controlType);
  if (ref.control == nullptr) {
    qx::kernel.LeaveCriticalSection(&fadeLock);
    return kNoControl;
  }
  const MIXERCONTROLA& control = *ref.control;
  const int32_t target =
      isSigned ? qx::SignedFadeTarget(control.Bounds.lMinimum, control.Bounds.lMaximum,
                                      request.targetLevel)
               : qx::UnsignedFadeTarget(control.Bounds.dwMinimum, control.Bounds.dwMaximum,
                                        request.targetLevel);
  // A control whose value cannot be read fades from where it is asked to go:
  // every step then writes the target.
  int32_t start = 0;
  if (mixer_MixCntlParam(ref, sizeof start, &start, 0) != 1) start = target;
  qx::kernel.LeaveCriticalSection(&fadeLock);

  const DWORD startTime = qx::winmm.timeGetTime();
  for (;;) {
    const float t = qx::FadeProgress(qx::winmm.timeGetTime() - startTime, request.durationMs);
    qx::kernel.EnterCriticalSection(&fadeLock);
    if (!running) {
      qx::kernel.LeaveCriticalSection(&fadeLock);
      return 0;
    }
    int32_t value = qx::FadeValue(start, target, t, isSigned);
    mixer_MixCntlParam(ref, sizeof value, &value, 1);
    qx::kernel.LeaveCriticalSection(&fadeLock);
    if (t >= 1.0f) return 0;
    qx::kernel.Sleep(kStepMs);
  }
}

DWORD FadeThread(void* parameter) {
  const FadeRequest request = *static_cast<const FadeRequest*>(parameter);
  return Fade(request);
}

}  // namespace

extern "C" void QX_API mixer_ValueFadeEnd(void) {
  if (fadeThread == nullptr) return;
  qx::kernel.EnterCriticalSection(&fadeLock);
  running = 0;
  qx::kernel.LeaveCriticalSection(&fadeLock);
  mixer_ValueFadeWait(kStepMs);
  qx::kernel.CloseHandle(fadeThread);
  fadeThread = nullptr;
  qx::kernel.DeleteCriticalSection(&fadeLock);
}

extern "C" HANDLE QX_API mixer_ValueFadeBegin(const FadeRequest* request) {
  if (request == nullptr) return nullptr;  // a fade running goes on
  mixer_ValueFadeEnd();
  qx::kernel.InitializeCriticalSection(&fadeLock);
  running = 1;
  memcpy(&requestCopy, request, sizeof requestCopy);
  // The thread id is asked for: the 95 family refuses a thread without one.
  DWORD threadId = 0;
  fadeThread = qx::StartHeldThread(fadeStart, FadeThread, &requestCopy, &threadId);
  // Without a thread nothing holds the lock: it goes at once.
  if (fadeThread == nullptr) qx::kernel.DeleteCriticalSection(&fadeLock);
  return fadeThread;
}

extern "C" int QX_API mixer_ValueFadeWait(DWORD interval) {
  if (fadeThread == nullptr) return 0;
  DWORD code = 0;
  BOOL queried;
  while ((queried = qx::kernel.GetExitCodeThread(fadeThread, &code)) && code == STILL_ACTIVE)
    qx::kernel.Sleep(interval);
  return queried;
}

extern "C" int QX_API mixer_IsValueFade(void) {
  if (fadeThread == nullptr) return 1;
  DWORD code = 0;
  qx::kernel.GetExitCodeThread(fadeThread, &code);
  return code == STILL_ACTIVE ? 1 : 0;
}
