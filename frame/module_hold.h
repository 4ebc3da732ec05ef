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

}  // namespace qx
