// Recording doubles for the module references a library thread takes and
// drops: LoadLibraryA, FreeLibrary and FreeLibraryAndExitThread are passed on
// to the real kernel and noted, from any thread. One recorder lives at a time;
// it puts the doubles in while it lives and starts with empty records.
#pragma once
#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel.h"
#include "platform/override.h"

namespace qxtest {

class ModuleReferences {
 public:
  using Exit = std::pair<HMODULE, DWORD>;  // module and exit code

  ModuleReferences() {
    std::lock_guard<std::mutex> hold(lock_);
    loads_.clear();
    frees_.clear();
    exits_.clear();
  }

  // LoadLibraryA names, FreeLibrary modules, FreeLibraryAndExitThread calls.
  std::vector<std::string> Loads() const { return Copy(loads_); }
  std::vector<HMODULE> Frees() const { return Copy(frees_); }
  std::vector<Exit> Exits() const { return Copy(exits_); }

 private:
  template <class T>
  static std::vector<T> Copy(const std::vector<T>& records) {
    std::lock_guard<std::mutex> hold(lock_);
    return records;
  }
  static HMODULE WINAPI Load(LPCSTR name) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      loads_.push_back(name);
    }
    return LoadLibraryA(name);
  }
  static BOOL WINAPI Free(HMODULE module) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      frees_.push_back(module);
    }
    return FreeLibrary(module);
  }
  static void WINAPI ExitThread(HMODULE module, DWORD code) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      exits_.emplace_back(module, code);
    }
    FreeLibraryAndExitThread(module, code);
  }

  static inline std::mutex lock_;
  static inline std::vector<std::string> loads_;
  static inline std::vector<HMODULE> frees_;
  static inline std::vector<Exit> exits_;

  qx::ScopedOverride<decltype(qx::kernel.LoadLibraryA)> load_{qx::kernel.LoadLibraryA, &Load};
  qx::ScopedOverride<decltype(qx::kernel.FreeLibrary)> free_{qx::kernel.FreeLibrary, &Free};
  qx::ScopedOverride<decltype(qx::kernel.FreeLibraryAndExitThread)> exit_{
      qx::kernel.FreeLibraryAndExitThread, &ExitThread};
};

// GetProcAddress of a kernel without GetModuleHandleExA (the 95 family, NT 4.0).
inline FARPROC WINAPI WithoutGetModuleHandleEx(HMODULE module, LPCSTR name) {
  if (HIWORD(reinterpret_cast<UINT_PTR>(name)) != 0 && std::strcmp(name, "GetModuleHandleExA") == 0)
    return nullptr;
  return GetProcAddress(module, name);
}

// CreateThread of a kernel that makes no thread.
inline HANDLE WINAPI NoThread(SECURITY_ATTRIBUTES*, SIZE_T, LPTHREAD_START_ROUTINE, void*, DWORD,
                              DWORD*) {
  return nullptr;
}

}  // namespace qxtest
