// Library entry point: the runtime forwards the loader's notifications here
// after its own start-up. Only attach does work; every family is closed by
// the host through its own functions, so detach releases nothing.
#include <windows.h>

#include "frame/process_attach.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) qx::OnProcessAttach();
  return TRUE;
}
