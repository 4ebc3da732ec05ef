// A reference to the library's own module, for a thread of the library that
// must outlive a host's FreeLibrary: the code it runs stays loaded until the
// thread lets the reference go.
#pragma once
#include <windows.h>

namespace qx {

// Takes one more reference to the module holding the library's code; null
// when none could be taken. The holder drops it with FreeLibrary, or a thread
// with FreeLibraryAndExitThread as its last act, so it never returns into
// code that may be gone.
HMODULE HoldThisModule();

// A thread that holds the module while it runs: its body, the body's argument
// and the reference taken for it. The starter owns the record, which must stay
// in place until the thread has begun (it copies the record first thing).
struct HeldThread {
  DWORD (*body)(void* arg);
  void* arg;
  HMODULE module;
};

// Takes a reference to the module and starts a thread (default security and
// stack, running at once) that runs body(arg) and then ends, holding the
// module to the last, through FreeLibraryAndExitThread with the body's result
// as its exit code. When the thread cannot be made the reference is dropped at
// once and the result is null. threadId receives the thread's id (the 95
// family refuses a thread without the pointer).
HANDLE StartHeldThread(HeldThread& record, DWORD (*body)(void* arg), void* arg, DWORD* threadId);

}  // namespace qx
