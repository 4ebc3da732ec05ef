// Files of the audio tests: the fixtures made beside the test program, and
// scratch folders in the run's temporary folder.
#pragma once
#include <windows.h>

#include <string>

#include "tests/support/bmp_fixture.h"  // qxtest::TempPath, ReadFile, WriteFile

namespace qxtest {

// The folder of the running program, with a trailing backslash.
inline std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

inline std::string Fixture(const std::string& name) {
  return ProgramFolder() + "audio_fixtures\\" + name;
}

// A fresh, empty folder under TempPath, with a trailing backslash; it goes
// with the run's temporary folder.
inline std::string TempFolder(const std::string& name) {
  const std::string folder = TempPath(name);
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder + "\\";
}

}  // namespace qxtest
