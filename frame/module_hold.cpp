#include "frame/module_hold.h"

#include "platform/kernel.h"

// The linker's symbol at the start of this module's image.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qx {

HMODULE HoldThisModule() {
  // GetModuleHandleExA arrived after the 95 family and NT 4.0: asked for by name.
  const auto handleEx = KernelProc<BOOL(WINAPI*)(DWORD, LPCSTR, HMODULE*)>("GetModuleHandleExA");
  HMODULE held = nullptr;
  if (handleEx != nullptr && handleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                      reinterpret_cast<LPCSTR>(&__ImageBase), &held))
    return held;
  // Without it, loading the module's own file again takes the reference.
  char path[MAX_PATH];
  const DWORD length =
      kernel.GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return kernel.LoadLibraryA(path);
}

namespace {

// The body runs in a function of its own, so everything it holds is gone
// before the thread drops its module reference and ends inside the kernel
// (the call does not return into code that may be unloaded).
DWORD WINAPI HeldThreadStart(void* parameter) {
  const HeldThread thread = *static_cast<const HeldThread*>(parameter);
  const DWORD code = thread.body(thread.arg);
  if (thread.module != nullptr) kernel.FreeLibraryAndExitThread(thread.module, code);
  return code;
}

}  // namespace

HANDLE StartHeldThread(HeldThread& record, DWORD (*body)(void* arg), void* arg, DWORD* threadId) {
  record.body = body;
  record.arg = arg;
  record.module = HoldThisModule();
  HANDLE thread = kernel.CreateThread(nullptr, 0, HeldThreadStart, &record, 0, threadId);
  // Without a thread nothing holds the module: the reference goes at once.
  if (thread == nullptr && record.module != nullptr) {
    kernel.FreeLibrary(record.module);
    record.module = nullptr;
  }
  return thread;
}

}  // namespace qx
