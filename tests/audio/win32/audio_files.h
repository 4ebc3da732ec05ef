// Files of the audio tests: the fixtures made beside the test program, and
// scratch folders in the run's temporary folder.
#pragma once
#include <windows.h>

#include <string>

#include "tests/support/bmp_fixture.h"      // qxtest::TempPath, ReadFile, WriteFile
#include "tests/support/program_folder.h"  // qxtest::ProgramFolder

namespace qxtest {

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
