// The family of Windows a test run reports: the run asks Wine for a version
// with QX_WINE_VERSION (tools/wine/env.sh), one prefix per version; without
// it Wine reports a version of the NT family.
#pragma once
#include <stdlib.h>
#include <string.h>

namespace qxtest {

inline bool RunReportsNt() {
  const char* version = getenv("QX_WINE_VERSION");
  if (version == nullptr) return true;
  return strcmp(version, "win95") != 0 && strcmp(version, "win98") != 0 &&
         strcmp(version, "winme") != 0;
}

}  // namespace qxtest
