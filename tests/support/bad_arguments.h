// Bad-argument cases of host tests: each family lists calls with null
// pointers, null and invalid handles, empty records and zero or negative sizes
// beside its host test, and hands them to RunBadArguments. Every call must
// return, and give the refusal its contract states where it states one.
//
// The cases run in child copies of the test program, so that a crash or a hang
// fails its own case and the rest still run: the child reports each case as it
// starts and ends; when it dies or stops reporting, the case it was in fails
// and a new child goes on from the next one.
#pragma once
#include <string.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "qx_utility.h"

namespace qxtest {

// Handles that name nothing.
inline const HANDLE kBadHandle = reinterpret_cast<HANDLE>(0x1234);
inline const HWND kBadWindow = reinterpret_cast<HWND>(0x1234);
inline const HDC kBadDC = reinterpret_cast<HDC>(0x1234);

// The run's folder: what the prepare step wrote, and room for more.
struct CaseFolder {
  std::string folder;
  std::string Path(const char* name) const { return folder + "\\" + name; }
  std::string Missing() const { return Path("missing.bin"); }
};

struct BadCase {
  std::string name;
  std::function<void(const CaseFolder&)> run;
};

// One run over every case: `label` names it in failures, `setUp` runs in each
// of its children before the cases.
struct BadPass {
  const char* label;
  void (*setUp)();
};

// Runs `cases` in children, once per pass. `prepare` writes the files the
// cases read into the folder, in this process, before the first child. Call it
// from a TEST: the children run that test alone.
void RunBadArguments(const std::vector<BadCase>& cases,
                     const std::function<void(const CaseFolder&)>& prepare = nullptr,
                     const std::vector<BadPass>& passes = {{"", nullptr}});

inline bool SameRecord(const DibSurface& a, const DibSurface& b) {
  return memcmp(&a, &b, sizeof a) == 0;
}

// A record whose every field is set, to see a refusal leave it as it was.
inline DibSurface MarkedRecord() {
  DibSurface s;
  memset(&s, 0x5A, sizeof s);
  return s;
}

}  // namespace qxtest
