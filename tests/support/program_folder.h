// The folder of the running test program, where the build puts the fixture
// files the tests read.
#pragma once
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

namespace qxtest {

#ifdef _WIN32
inline constexpr char kFolderSeparator[] = "\\";
#else
inline constexpr char kFolderSeparator[] = "/";
#endif

// The running program's folder, with a trailing separator.
inline std::string ProgramFolder() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path, n);
  return program.substr(0, program.find_last_of("\\/") + 1);
#else
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  const std::string program(path, n > 0 ? static_cast<size_t>(n) : 0);
  return program.substr(0, program.find_last_of('/') + 1);
#endif
}

}  // namespace qxtest
