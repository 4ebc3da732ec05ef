// The crash reporter of every Windows program of the project (tests, demo):
// a crash ends the program at once with a line on stderr, instead of waiting
// for a debugger that an unattended run would never attach.
#pragma once
#ifdef _WIN32
#include <stdio.h>
#include <windows.h>

namespace qxtest {

inline LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  fprintf(stderr, "\ncrash: exception 0x%08lx at %p\n",
          static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
          info->ExceptionRecord->ExceptionAddress);
  fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Installs the reporter and keeps the system's error boxes away.
inline void ReportCrashes() {
  SetUnhandledExceptionFilter(ReportCrash);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

}  // namespace qxtest
#endif
