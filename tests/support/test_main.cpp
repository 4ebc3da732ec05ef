// Entry point of every test program. Programs linked with the static library
// run the library's process-attach step themselves; host tests leave it to
// the loaded DLL.
#include <gtest/gtest.h>
#include <stdio.h>

#include "tests/support/crash_report.h"

#ifndef QX_HOST_TEST
#include "frame/process_attach.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  qxtest::ReportCrashes();
#endif
#ifndef QX_HOST_TEST
  qx::OnProcessAttach();
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
