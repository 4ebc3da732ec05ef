// The frame thread holds a reference to the module of the library's code while
// it runs and drops it as its last act; where the kernel lacks
// GetModuleHandleExA (the 95 family, NT 4.0) the reference comes from loading
// the module's own file again. (Linked statically, the library's module is
// the test program; the host tests free a real copy of the DLL mid-play.)
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/avifile.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/support/avi_support.h"
#include "tests/support/bmp_fixture.h"

namespace {

// What the doubles saw, from both threads.
std::mutex lock;
std::vector<std::string> loads;    // LoadLibraryA names
std::vector<HMODULE> frees;        // FreeLibrary modules
std::vector<HMODULE> threadExits;  // FreeLibraryAndExitThread modules (exit code 0 each)
bool exitCodeZero = true;

HMODULE WINAPI RecordLoad(LPCSTR name) {
  std::lock_guard<std::mutex> hold(lock);
  loads.push_back(name);
  return LoadLibraryA(name);
}
BOOL WINAPI RecordFree(HMODULE module) {
  std::lock_guard<std::mutex> hold(lock);
  frees.push_back(module);
  return FreeLibrary(module);
}
void WINAPI RecordExit(HMODULE module, DWORD code) {
  {
    std::lock_guard<std::mutex> hold(lock);
    threadExits.push_back(module);
    exitCodeZero = exitCodeZero && code == 0;
  }
  FreeLibraryAndExitThread(module, code);
}
// A kernel without GetModuleHandleExA.
FARPROC WINAPI WithoutHandleEx(HMODULE module, LPCSTR name) {
  if (HIWORD(reinterpret_cast<UINT_PTR>(name)) != 0 && std::strcmp(name, "GetModuleHandleExA") == 0)
    return nullptr;
  return GetProcAddress(module, name);
}
HANDLE WINAPI NoThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE, void*, DWORD,
                       DWORD*) {
  return nullptr;
}
clock_t __cdecl StuckClock() { return 777; }  // frame 0 forever: the thread runs until stopped

std::vector<HMODULE> ThreadExits() {
  std::lock_guard<std::mutex> hold(lock);
  return threadExits;
}

std::string ProgramPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

class FrameThreadModule : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    file_ = qxtest::TempPath("held.avi");
    ASSERT_TRUE(qxtest::WriteAvi(file_, 32, 16, 24, 4, 10, 8));
  }
  static void TearDownTestSuite() { DeleteFileA(file_.c_str()); }
  void SetUp() override {
    loads.clear();
    frees.clear();
    threadExits.clear();
    exitCodeZero = true;
  }
  void TearDown() override { AVIThreadStop(); }

  static std::string file_;
  qxtest::Window window_{40, 40, 64, 48};
  qx::ScopedOverride<decltype(qx::kernel.LoadLibraryA)> load_{qx::kernel.LoadLibraryA,
                                                              &RecordLoad};
  qx::ScopedOverride<decltype(qx::kernel.FreeLibrary)> free_{qx::kernel.FreeLibrary,
                                                             &RecordFree};
  qx::ScopedOverride<decltype(qx::kernel.FreeLibraryAndExitThread)> exit_{
      qx::kernel.FreeLibraryAndExitThread, &RecordExit};
  qx::ScopedOverride<decltype(qx::avifile.clock)> clock_{qx::avifile.clock, &StuckClock};
};
std::string FrameThreadModule::file_;

TEST_F(FrameThreadModule, TheThreadDropsTheModuleReferenceAsItsLastAct) {
  ASSERT_EQ(AVIThreadPlayFile(window_.hwnd(), file_.c_str()), 1);
  qxtest::Pump(50);
  EXPECT_TRUE(ThreadExits().empty());  // still playing
  AVIThreadStop();
  EXPECT_EQ(ThreadExits(), std::vector<HMODULE>{GetModuleHandleA(nullptr)});
  EXPECT_TRUE(exitCodeZero);
  EXPECT_TRUE(loads.empty());  // GetModuleHandleExA took the reference
  EXPECT_TRUE(frees.empty());
}

TEST_F(FrameThreadModule, WithoutGetModuleHandleExTheModuleIsLoadedByItsOwnPath) {
  qx::ScopedOverride proc(qx::kernel.GetProcAddress, &WithoutHandleEx);
  ASSERT_EQ(AVIThreadPlayFile(window_.hwnd(), file_.c_str()), 1);
  EXPECT_EQ(loads, std::vector<std::string>{ProgramPath()});
  AVIThreadStop();
  EXPECT_EQ(ThreadExits(), std::vector<HMODULE>{GetModuleHandleA(nullptr)});
  EXPECT_TRUE(frees.empty());
}

TEST_F(FrameThreadModule, AThreadThatCannotStartLetsTheReferenceGo) {
  qx::ScopedOverride proc(qx::kernel.GetProcAddress, &WithoutHandleEx);
  qx::ScopedOverride create(qx::kernel.CreateThread, &NoThread);
  EXPECT_EQ(AVIThreadPlayFile(window_.hwnd(), file_.c_str()), 0);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(frees, std::vector<HMODULE>{GetModuleHandleA(nullptr)});
  EXPECT_TRUE(ThreadExits().empty());
}

}  // namespace
