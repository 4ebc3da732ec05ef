// Generic-to-ANSI copy: the host's generic characters are ANSI, so this is a
// plain copy; code_AnsiToGeneric is the same code under a second export name.
#include <string.h>

#include "qx_utility.h"

extern "C" void QX_API code_GenericToAnsi(char* dst, const char* src, int count) {
  if (dst == nullptr || src == nullptr) return;
  if (count == -1) {
    strcpy(dst, src);
  } else if (count > 0) {
    strncpy(dst, src, static_cast<size_t>(count));
  }
}
