// The mixer value fade on its thread: with a scripted clock (timeGetTime and
// Sleep through the platform table) the values written at each step are exact;
// one real fade runs on Wine's master volume.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "frame/module_hold.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "platform/winmm.h"
#include "qx_utility.h"
#include "tests/audio/win32/scripted_mixer.h"
#include "tests/support/module_references.h"

namespace {

using qx::ScopedOverride;
using qxtest::ScriptedMixer;

constexpr DWORD kItself = QX_MIXER_DESTINATION_ITSELF;
constexpr DWORD kSpeakers = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
constexpr DWORD kVolume = MIXERCONTROL_CONTROLTYPE_VOLUME;
constexpr DWORD kPan = MIXERCONTROL_CONTROLTYPE_PAN;  // a signed control here

// The clock of the fade thread: timeGetTime reads it, the thread's Sleep moves
// it on. Sleep on the host's thread (the stop and wait polls) is recorded and
// only yields. A pause time makes the thread wait in its Sleep until the host
// has slept, so a stop in the middle lands on an exact step and a stop or a
// wait polls at least once.
struct ScriptedClock {
  static inline std::atomic<DWORD> now{0};
  static inline std::atomic<DWORD> pauseAt{0xFFFFFFFFu};
  static inline DWORD hostThread = 0;
  static inline HANDLE paused = nullptr, released = nullptr;
  static inline std::atomic<int> fadeSleeps{0};
  static inline std::vector<DWORD> hostSleeps;

  static DWORD WINAPI Time() { return now.load(); }
  static void WINAPI Sleep(DWORD ms) {
    if (GetCurrentThreadId() == hostThread) {
      hostSleeps.push_back(ms);
      SetEvent(released);
      ::Sleep(0);
      return;
    }
    ++fadeSleeps;
    EXPECT_EQ(ms, 20u);
    if (now.load() == pauseAt.load()) {
      SetEvent(paused);
      WaitForSingleObject(released, 5000);
    }
    now += ms;
  }
};

class FadeTest : public testing::Test {
 protected:
  void SetUp() override {
    ScriptedClock::now = 0xFFFFFF00u;  // steps cross the timer's wrap-around
    ScriptedClock::pauseAt = 0xFFFFFFFFu;
    ScriptedClock::hostThread = GetCurrentThreadId();
    ScriptedClock::paused = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ScriptedClock::released = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ScriptedClock::fadeSleeps = 0;
    ScriptedClock::hostSleeps.clear();
    ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
  }
  void TearDown() override {
    mixer_ValueFadeEnd();
    mixer_CloseDevice();
    CloseHandle(ScriptedClock::paused);
    CloseHandle(ScriptedClock::released);
  }
  // Pauses the fade thread in the Sleep after the step at `ms` into the fade.
  void PauseAfter(DWORD ms) { ScriptedClock::pauseAt = 0xFFFFFF00u + ms; }
  static DWORD ExitCode(HANDLE thread) {
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    return code;
  }
  std::vector<LONG> Written() const {
    std::vector<LONG> values;
    for (const auto& w : mixer_.writes) values.push_back(w.second);
    return values;
  }

  ScriptedMixer mixer_{{{kSpeakers, {{kVolume, 0, 65535, 65535}, {kPan, -32768, 32767, 0}}, {}}}};
  ScopedOverride<decltype(qx::winmm.timeGetTime)> time_{qx::winmm.timeGetTime, &ScriptedClock::Time};
  ScopedOverride<decltype(qx::kernel.Sleep)> sleep_{qx::kernel.Sleep, &ScriptedClock::Sleep};
};

TEST_F(FadeTest, UnsignedFadeWritesByTheClock) {
  const FadeRequest request = {kSpeakers, kItself, kVolume, 1000, 0, 0};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(mixer_ValueFadeWait(1), 0);
  EXPECT_EQ(mixer_IsValueFade(), 0);
  EXPECT_EQ(ExitCode(thread), 0u);
  const std::vector<LONG> w = Written();
  ASSERT_EQ(w.size(), 51u);  // t = 0, 0.02, ... 1
  EXPECT_EQ(w[0], 65535);
  EXPECT_EQ(w[25], 32768);  // t = 0.5
  EXPECT_EQ(w[50], 0);
  EXPECT_EQ(ScriptedClock::fadeSleeps, 50);
  mixer_ValueFadeEnd();
  EXPECT_EQ(mixer_IsValueFade(), 1);
  EXPECT_EQ(mixer_ValueFadeWait(1), 0);
}

TEST_F(FadeTest, SignedFadesAndTheirNegativeTargets) {
  struct Case {
    LONG level, half, last;
  };
  for (const Case& c : {Case{500, 16384, 32767}, Case{-500, -16383, -32766}, Case{-250, -8191, -16382}}) {
    SCOPED_TRACE(c.level);
    mixer_.writes.clear();
    LONG zero = 0;
    ASSERT_EQ(mixer_MixCntlParam(mixer_GetMixCntlInfo(kSpeakers, kItself, kPan), 4, &zero, 1), 1);
    mixer_.writes.clear();
    const FadeRequest request = {kSpeakers, kItself, kPan, 200, 1, c.level};
    ASSERT_NE(mixer_ValueFadeBegin(&request), nullptr);
    mixer_ValueFadeWait(1);
    const std::vector<LONG> w = Written();
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(w[5], c.half);
    EXPECT_EQ(w[10], c.last);
  }
}

TEST_F(FadeTest, ZeroDurationWritesTheTargetOnce) {
  const FadeRequest request = {kSpeakers, kItself, kVolume, 0, 0, 500};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  mixer_ValueFadeWait(1);
  EXPECT_EQ(ExitCode(thread), 0u);
  EXPECT_EQ(Written(), std::vector<LONG>{32768});
  EXPECT_EQ(ScriptedClock::fadeSleeps, 0);
}

TEST_F(FadeTest, MissingControlEndsAtOnceWithMinusOne) {
  const FadeRequest request = {kSpeakers, kItself, MIXERCONTROL_CONTROLTYPE_BASS, 1000, 0, 0};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(mixer_ValueFadeWait(1), 0);
  EXPECT_EQ(ExitCode(thread), 0xFFFFFFFFu);
  EXPECT_EQ(mixer_IsValueFade(), 0);
  EXPECT_TRUE(mixer_.writes.empty());
  // No mixer at all: the same.
  mixer_ValueFadeEnd();
  mixer_CloseDevice();
  thread = mixer_ValueFadeBegin(&request);
  mixer_ValueFadeWait(1);
  EXPECT_EQ(ExitCode(thread), 0xFFFFFFFFu);
}

TEST_F(FadeTest, EndInTheMiddleStopsAtThatStep) {
  PauseAfter(500);
  const FadeRequest request = {kSpeakers, kItself, kVolume, 1000, 0, 0};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  ASSERT_EQ(WaitForSingleObject(ScriptedClock::paused, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(mixer_IsValueFade(), 1);
  HANDLE mine = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &mine, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  mixer_ValueFadeEnd();
  const size_t count = mixer_.writes.size();
  EXPECT_EQ(count, 26u);
  EXPECT_EQ(mixer_.writes.back().second, 32768);
  EXPECT_EQ(ExitCode(mine), 0u);
  EXPECT_EQ(WaitForSingleObject(mine, 0), WAIT_OBJECT_0);  // ended before End returned
  CloseHandle(mine);
  EXPECT_EQ(mixer_IsValueFade(), 1);  // nothing held any more
  ASSERT_FALSE(ScriptedClock::hostSleeps.empty());
  for (DWORD ms : ScriptedClock::hostSleeps) EXPECT_EQ(ms, 20u);  // the stop polls every 20 ms
}

// A null request is refused before anything is stopped: a fade running goes on.
TEST_F(FadeTest, ANullRequestLeavesARunningFadeAlone) {
  PauseAfter(500);
  const FadeRequest request = {kSpeakers, kItself, kVolume, 1000, 0, 0};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  ASSERT_EQ(WaitForSingleObject(ScriptedClock::paused, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(mixer_ValueFadeBegin(nullptr), nullptr);
  EXPECT_EQ(ExitCode(thread), static_cast<DWORD>(STILL_ACTIVE));
  SetEvent(ScriptedClock::released);
  EXPECT_NE(mixer_ValueFadeWait(1), 0);
  EXPECT_EQ(ExitCode(thread), 0u);
  EXPECT_EQ(mixer_.writes.size(), 51u) << "every step of the fade, to its end";
  EXPECT_EQ(mixer_.writes.back().second, 0);
}

TEST_F(FadeTest, WaitPollsAtItsInterval) {
  PauseAfter(100);
  const FadeRequest request = {kSpeakers, kItself, kVolume, 1000, 0, 0};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  EXPECT_NE(mixer_ValueFadeWait(7), 0);
  EXPECT_EQ(ExitCode(thread), 0u);
  ASSERT_FALSE(ScriptedClock::hostSleeps.empty());
  for (DWORD ms : ScriptedClock::hostSleeps) EXPECT_EQ(ms, 7u);
  EXPECT_EQ(mixer_.writes.back().second, 0);
}

TEST_F(FadeTest, SecondBeginStopsTheFirstFade) {
  PauseAfter(200);
  const FadeRequest down = {kSpeakers, kItself, kVolume, 1000, 0, 0};
  ASSERT_NE(mixer_ValueFadeBegin(&down), nullptr);
  ASSERT_EQ(WaitForSingleObject(ScriptedClock::paused, 5000), WAIT_OBJECT_0);
  ScriptedClock::pauseAt = 0xFFFFFFFFu;
  const FadeRequest up = {kSpeakers, kItself, kVolume, 100, 0, 1000};
  ASSERT_NE(mixer_ValueFadeBegin(&up), nullptr);
  mixer_ValueFadeWait(1);
  const std::vector<LONG> w = Written();
  ASSERT_EQ(w.size(), 11u + 6u);
  const LONG stopped = w[10];  // t = 0.2 of the first fade
  EXPECT_EQ(stopped, 52428);
  EXPECT_EQ(w[11], stopped);  // the second starts from there
  EXPECT_EQ(w.back(), 65535);
}

TEST_F(FadeTest, RefusedReadFadesFromTheTarget) {
  mixer_.refuseReads = true;
  const FadeRequest request = {kSpeakers, kItself, kVolume, 40, 0, 500};
  mixer_ValueFadeBegin(&request);
  mixer_ValueFadeWait(1);
  EXPECT_EQ(Written(), (std::vector<LONG>{32768, 32768, 32768}));
}

TEST_F(FadeTest, RefusedWritesDoNotStopTheFade) {
  mixer_.refuseWrites = 3;  // t = 0, 0.2 and 0.4
  const FadeRequest request = {kSpeakers, kItself, kVolume, 100, 0, 0};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  mixer_ValueFadeWait(1);
  EXPECT_EQ(ExitCode(thread), 0u);
  EXPECT_EQ(Written(), (std::vector<LONG>{26214, 13107, 0}));
}

// What the refused thread was asked for: its security, stack size, creation
// flags, whether its id was asked for (the 95 family refuses a thread without
// one) and the request it was given.
struct AskedThread {
  static inline bool asked = false, defaults = false, idAsked = false;
  static inline FadeRequest request = {};
  static inline const void* parameter = nullptr;
};

HANDLE WINAPI NoThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack, LPTHREAD_START_ROUTINE, LPVOID parameter,
                       DWORD flags, LPDWORD id) {
  AskedThread::asked = true;
  AskedThread::idAsked = id != nullptr;
  AskedThread::defaults = security == nullptr && stack == 0 && flags == 0;
  // The thread starts on the library's record of what it runs.
  const auto* start = static_cast<const qx::HeldThread*>(parameter);
  AskedThread::parameter = start != nullptr ? start->arg : nullptr;
  if (AskedThread::parameter != nullptr)
    memcpy(&AskedThread::request, AskedThread::parameter, sizeof AskedThread::request);
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

std::atomic<int> locksMade{0}, locksDeleted{0};
void WINAPI CountInit(CRITICAL_SECTION* lock) {
  ++locksMade;
  InitializeCriticalSection(lock);
}
void WINAPI CountDelete(CRITICAL_SECTION* lock) {
  ++locksDeleted;
  DeleteCriticalSection(lock);
}

// A host that frees the library while a fade runs leaves the thread's code in
// place: the thread holds the module and drops it as its last act, with the
// exit code the host reads (linked statically, the module is the program).
TEST_F(FadeTest, TheThreadHoldsTheModuleUntilItEnds) {
  const qxtest::ModuleReferences references;
  const FadeRequest fade = {kSpeakers, kItself, kVolume, 100, 0, 0};
  const FadeRequest missing = {kSpeakers, kItself, MIXERCONTROL_CONTROLTYPE_BASS, 100, 0, 0};
  for (const FadeRequest* request : {&fade, &missing}) {
    HANDLE thread = mixer_ValueFadeBegin(request);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(mixer_ValueFadeWait(1), 0);
    EXPECT_EQ(ExitCode(thread), request == &fade ? 0u : 0xFFFFFFFFu);
    mixer_ValueFadeEnd();
  }
  const HMODULE program = GetModuleHandleA(nullptr);
  const std::vector<qxtest::ModuleReferences::Exit> expected = {{program, 0u},
                                                                {program, 0xFFFFFFFFu}};
  EXPECT_EQ(references.Exits(), expected);
  EXPECT_TRUE(references.Frees().empty());
}

TEST_F(FadeTest, NoThreadMeansNothingHeld) {
  const qxtest::ModuleReferences references;
  ScopedOverride create(qx::kernel.CreateThread, &NoThread);
  ScopedOverride init(qx::kernel.InitializeCriticalSection, &CountInit);
  ScopedOverride remove(qx::kernel.DeleteCriticalSection, &CountDelete);
  locksMade = locksDeleted = 0;
  const FadeRequest request = {kSpeakers, kItself, kVolume, 40, 0, 500};
  EXPECT_EQ(mixer_ValueFadeBegin(&request), nullptr);
  ASSERT_TRUE(AskedThread::asked);
  EXPECT_TRUE(AskedThread::defaults);  // default security and stack, running at once
  EXPECT_TRUE(AskedThread::idAsked);
  EXPECT_NE(AskedThread::parameter, &request);  // the library's copy, not the host's record
  EXPECT_EQ(memcmp(&AskedThread::request, &request, sizeof request), 0);
  EXPECT_EQ(locksMade, 1);
  EXPECT_EQ(locksDeleted, 1) << "the lock goes with the thread that was not made";
  EXPECT_EQ(references.Frees(), std::vector<HMODULE>{GetModuleHandleA(nullptr)})
      << "and so does the module reference taken for it";
  EXPECT_EQ(mixer_IsValueFade(), 1);
  EXPECT_EQ(mixer_ValueFadeWait(1), 0);
  mixer_ValueFadeEnd();
  EXPECT_EQ(locksDeleted, 1) << "and only once";
  EXPECT_TRUE(mixer_.writes.empty());
}

// Kernel handles open in the process, counted one index at a time.
int OpenHandles() {
  int n = 0;
  for (uintptr_t h = 4; h < 0x40000; h += 4) {
    DWORD flags;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &flags)) ++n;
  }
  return n;
}

TEST_F(FadeTest, ThousandBeginEndCyclesLeakNoHandle) {
  const FadeRequest request = {kSpeakers, kItself, kVolume, 100000, 0, 0};
  for (int i = 0; i < 10; ++i) {  // warm-up: the first threads bring their own state
    mixer_ValueFadeBegin(&request);
    mixer_ValueFadeEnd();
  }
  const int before = OpenHandles();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_NE(mixer_ValueFadeBegin(&request), nullptr);
    mixer_ValueFadeEnd();
  }
  EXPECT_LE(OpenHandles(), before + 5);
}

TEST(RealFade, MasterVolumeReachesItsTarget) {
  if (mixerGetNumDevs() == 0) GTEST_SKIP() << "no mixer: the session's PulseAudio server is not up";
  ASSERT_EQ(mixer_OpenDevice(nullptr, 0), 1);
  const MixerControlRef volume = mixer_GetMixCntlInfo(kSpeakers, kItself, kVolume);
  ASSERT_NE(volume.control, nullptr);
  DWORD saved = 0, value = 65535;
  ASSERT_EQ(mixer_MixCntlParam(volume, 4, &saved, 0), 1);
  ASSERT_EQ(mixer_MixCntlParam(volume, 4, &value, 1), 1);
  const FadeRequest request = {kSpeakers, kItself, kVolume, 150, 0, 250};
  HANDLE thread = mixer_ValueFadeBegin(&request);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(mixer_ValueFadeWait(10), 0);
  DWORD code = 1;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 0u);
  mixer_ValueFadeEnd();
  ASSERT_EQ(mixer_MixCntlParam(volume, 4, &value, 0), 1);
  EXPECT_NEAR(static_cast<double>(value), 16384.0, 1.0);  // 250 of 1000 of 65535
  mixer_MixCntlParam(volume, 4, &saved, 1);
  mixer_CloseDevice();
}

}  // namespace
