// The reference a library thread holds to the library's own module, and the
// thread start that holds it to the thread's last act. (Linked statically, the
// library's module is the test program.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "frame/module_hold.h"
#include "platform/kernel.h"
#include "platform/override.h"
#include "tests/support/module_references.h"

namespace {

using qx::ScopedOverride;
using qxtest::ModuleReferences;

HMODULE Program() { return GetModuleHandleA(nullptr); }

std::string ProgramPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

// GetModuleFileNameA as asked for: the modules it was asked about, and the
// length it reports (the real one when none is scripted).
struct ModuleFileName {
  static inline std::vector<HMODULE> asked;
  static inline DWORD scripted = 0;
  static DWORD WINAPI Get(HMODULE module, LPSTR path, DWORD size) {
    asked.push_back(module);
    if (scripted == 0) return GetModuleFileNameA(module, path, size);
    if (size > 0) path[0] = '\0';
    return scripted == static_cast<DWORD>(-1) ? 0 : scripted;
  }
};

class HoldThisModule : public testing::Test {
 protected:
  void SetUp() override {
    ModuleFileName::asked.clear();
    ModuleFileName::scripted = 0;
  }
  ModuleReferences references_;
  ScopedOverride<decltype(qx::kernel.GetModuleFileNameA)> fileName_{qx::kernel.GetModuleFileNameA,
                                                                    &ModuleFileName::Get};
};

TEST_F(HoldThisModule, GetModuleHandleExTakesTheReference) {
  const HMODULE held = qx::HoldThisModule();
  EXPECT_EQ(held, Program());
  EXPECT_TRUE(references_.Loads().empty());
  EXPECT_TRUE(ModuleFileName::asked.empty());
  if (held != nullptr) FreeLibrary(held);
}

TEST_F(HoldThisModule, WithoutGetModuleHandleExTheModuleLoadsItsOwnFile) {
  ScopedOverride proc(qx::kernel.GetProcAddress, &qxtest::WithoutGetModuleHandleEx);
  const HMODULE held = qx::HoldThisModule();
  EXPECT_EQ(held, Program());
  EXPECT_EQ(ModuleFileName::asked, std::vector<HMODULE>{Program()});  // its own module's file
  EXPECT_EQ(references_.Loads(), std::vector<std::string>{ProgramPath()});
  if (held != nullptr) FreeLibrary(held);
}

// No path (a failed call, or one cut at MAX_PATH): no reference, and nothing
// loaded by a wrong name.
TEST_F(HoldThisModule, APathTheKernelCannotGiveHoldsNothing) {
  ScopedOverride proc(qx::kernel.GetProcAddress, &qxtest::WithoutGetModuleHandleEx);
  for (const DWORD length : {static_cast<DWORD>(-1), DWORD{MAX_PATH}}) {
    ModuleFileName::scripted = length;
    EXPECT_EQ(qx::HoldThisModule(), nullptr) << length;
  }
  EXPECT_EQ(ModuleFileName::asked.size(), 2u);
  EXPECT_TRUE(references_.Loads().empty());
}

DWORD ReturnItsArgument(void* arg) { return *static_cast<const DWORD*>(arg); }

DWORD ExitCodeOf(HANDLE thread) {
  WaitForSingleObject(thread, INFINITE);
  DWORD code = STILL_ACTIVE;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

// The thread runs its body on its argument and ends by dropping the module
// with the body's result as its exit code.
TEST_F(HoldThisModule, AHeldThreadEndsByDroppingTheModule) {
  DWORD result = 4321;
  qx::HeldThread record;
  DWORD id = 0;
  HANDLE thread = qx::StartHeldThread(record, ReturnItsArgument, &result, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(ExitCodeOf(thread), 4321u);
  const std::vector<ModuleReferences::Exit> ended = {{Program(), 4321u}};
  EXPECT_EQ(references_.Exits(), ended);
  EXPECT_TRUE(references_.Frees().empty());
}

// Without a reference the thread still runs, and returns as a plain thread.
TEST_F(HoldThisModule, AThreadWithoutAReferenceStillRuns) {
  ScopedOverride proc(qx::kernel.GetProcAddress, &qxtest::WithoutGetModuleHandleEx);
  ModuleFileName::scripted = static_cast<DWORD>(-1);
  DWORD result = 17;
  qx::HeldThread record;
  DWORD id = 0;
  HANDLE thread = qx::StartHeldThread(record, ReturnItsArgument, &result, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(ExitCodeOf(thread), 17u);
  EXPECT_TRUE(references_.Exits().empty());
  EXPECT_TRUE(references_.Frees().empty());
}


TEST_F(HoldThisModule, AThreadThatCannotStartDropsTheReference) {
  ScopedOverride create(qx::kernel.CreateThread, &qxtest::NoThread);
  DWORD result = 1;
  qx::HeldThread record;
  DWORD id = 0;
  EXPECT_EQ(qx::StartHeldThread(record, ReturnItsArgument, &result, &id), nullptr);
  EXPECT_EQ(references_.Frees(), std::vector<HMODULE>{Program()});
  EXPECT_TRUE(references_.Exits().empty());
}

}  // namespace
