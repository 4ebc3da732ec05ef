// Entry point of every test program. Programs linked with the static library
// run the library's process-attach step themselves; host tests leave it to
// the loaded DLL.
#include <gtest/gtest.h>
#include <stdio.h>

#ifdef _WIN32
#include <windows.h>
#endif

#ifndef QX_HOST_TEST
#include "frame/mmx_switch.h"
#endif

#ifdef _WIN32
// A crash ends the program at once with a message, instead of waiting for a
// debugger that an unattended run would never attach.
static LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  fprintf(stderr, "\ncrash: exception 0x%08lx at %p\n",
          static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
          info->ExceptionRecord->ExceptionAddress);
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  SetUnhandledExceptionFilter(ReportCrash);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
#endif
#ifndef QX_HOST_TEST
  qx::OnProcessAttach();
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
