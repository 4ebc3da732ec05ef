// Host tests reach the library only as a host does: qx_utility.dll loaded by
// name from the program's folder, exports found with GetProcAddress.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

namespace qxhost {

inline HMODULE Dll() {
  static HMODULE dll = LoadLibraryA("qx_utility.dll");
  if (dll == nullptr) ADD_FAILURE() << "qx_utility.dll did not load";
  return dll;
}

template <class Fn>
Fn Proc(const char* name) {
  FARPROC p = GetProcAddress(Dll(), name);
  if (p == nullptr) ADD_FAILURE() << "no export " << name;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

// Declared type of an export, from the public header: QX_PROC(FastBlt).
#define QX_PROC(name) qxhost::Proc<decltype(&::name)>(#name)
// A local pointer named as the export: QX_LOCAL_PROC(ColorEllipse);
#define QX_LOCAL_PROC(name) const auto name = QX_PROC(name)

}  // namespace qxhost
