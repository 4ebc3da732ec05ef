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

// The second name is the same code at the same address, so programs that
// link the library statically find it too; the export table points both
// names at one entry.
// GCC wants the alias to repeat the nothrow it inferred for the target.
#if defined(__clang__)
#define QX_SAME_CODE_AS(target) __attribute__((alias(target)))
#else
#define QX_SAME_CODE_AS(target) __attribute__((alias(target), nothrow))
#endif
extern "C" void QX_API code_AnsiToGeneric(char* dst, const char* src, int count)
    QX_SAME_CODE_AS("code_GenericToAnsi");
#undef QX_SAME_CODE_AS
