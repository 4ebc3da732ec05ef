// IsNT and RegError: the platform test and the host's debugger line.
#include <string.h>

#include "platform/kernel.h"
#include "qx_utility.h"

namespace {

// The last line formatted by RegError. One buffer per process, no lock: two
// threads must not call RegError at once.
char errorLine[2048];

}  // namespace

extern "C" int QX_API IsNT(void) {
  OSVERSIONINFOA version;
  memset(&version, 0, sizeof version);
  version.dwOSVersionInfoSize = sizeof version;
  if (!qx::kernel.GetVersionExA(&version)) return 0;
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
}

// Formats "text\n" into the line buffer; a text too long for it is cut so
// that the line feed and the terminator still fit.
extern "C" void QX_API RegError(const char* text) {
  if (text == nullptr) text = "(null)";  // what the C runtime's "%s" prints for it
  size_t length = strlen(text);
  if (length > sizeof errorLine - 2) length = sizeof errorLine - 2;
  memcpy(errorLine, text, length);
  errorLine[length] = '\n';
  errorLine[length + 1] = '\0';
  qx::kernel.OutputDebugStringA(errorLine);
}
