// The frame thread holds a reference to the module of the library's code while
// it runs and drops it as its last act; where the kernel lacks
// GetModuleHandleExA (the 95 family, NT 4.0) the reference comes from loading
// the module's own file again. (Linked statically, the library's module is
// the test program; the host tests free a real copy of the DLL mid-play.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/avifile.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "qx_utility.h"
#include "tests/audio/win32/audio_files.h"  // qxtest::ProgramFolder
#include "tests/support/avi_support.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/module_references.h"

namespace {

clock_t __cdecl StuckClock() { return 777; }  // frame 0 forever: the thread runs until stopped

// One end of the thread: the program's module dropped with exit code 0.
std::vector<qxtest::ModuleReferences::Exit> EndedOnce() { return {{GetModuleHandleA(nullptr), 0u}}; }

class FrameThreadModule : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    file_ = qxtest::TempPath("held.avi");
    ASSERT_TRUE(qxtest::WriteAvi(file_, 32, 16, 24, 4, 10, 8));
  }
  static void TearDownTestSuite() { DeleteFileA(file_.c_str()); }
  void TearDown() override { AVIThreadStop(); }

  static std::string file_;
  qxtest::Window window_{40, 40, 64, 48};
  qxtest::ModuleReferences references_;
  qx::ScopedOverride<decltype(qx::avifile.clock)> clock_{qx::avifile.clock, &StuckClock};
};
std::string FrameThreadModule::file_;

TEST_F(FrameThreadModule, TheThreadDropsTheModuleReferenceAsItsLastAct) {
  ASSERT_EQ(AVIThreadPlayFile(window_.hwnd(), file_.c_str()), 1);
  qxtest::Pump(50);
  EXPECT_TRUE(references_.Exits().empty());  // still playing
  AVIThreadStop();
  EXPECT_EQ(references_.Exits(), EndedOnce());
  EXPECT_TRUE(references_.Loads().empty());  // GetModuleHandleExA took the reference
  EXPECT_TRUE(references_.Frees().empty());
}

TEST_F(FrameThreadModule, WithoutGetModuleHandleExTheModuleIsLoadedByItsOwnPath) {
  qx::ScopedOverride proc(qx::kernel.GetProcAddress, &qxtest::WithoutGetModuleHandleEx);
  ASSERT_EQ(AVIThreadPlayFile(window_.hwnd(), file_.c_str()), 1);
  // The program's own file, by its full path.
  const std::vector<std::string> loads = references_.Loads();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].rfind(qxtest::ProgramFolder(), 0), 0u) << loads[0];
  EXPECT_EQ(GetModuleHandleA(loads[0].c_str()), GetModuleHandleA(nullptr)) << loads[0];
  AVIThreadStop();
  EXPECT_EQ(references_.Exits(), EndedOnce());
  EXPECT_TRUE(references_.Frees().empty());
}

TEST_F(FrameThreadModule, AThreadThatCannotStartLetsTheReferenceGo) {
  qx::ScopedOverride proc(qx::kernel.GetProcAddress, &qxtest::WithoutGetModuleHandleEx);
  qx::ScopedOverride create(qx::kernel.CreateThread, &qxtest::NoThread);
  EXPECT_EQ(AVIThreadPlayFile(window_.hwnd(), file_.c_str()), 0);
  EXPECT_EQ(references_.Loads().size(), 1u);
  EXPECT_EQ(references_.Frees(), std::vector<HMODULE>{GetModuleHandleA(nullptr)});
  EXPECT_TRUE(references_.Exits().empty());
}

}  // namespace
