// Conversions between the ANSI code page and UTF-16. The destination is
// always terminated at count - 1 at the latest, whatever the conversion
// managed, so text that does not fit is cut.
#include <string.h>
#include <wchar.h>

#include "platform/kernel.h"
#include "qx_utility.h"

namespace qx {
namespace {

void AnsiToWide(WCHAR* dst, const char* src, int count) {
  if (dst == nullptr || src == nullptr) return;
  if (count == -1) count = static_cast<int>(strlen(src)) + 1;
  if (count <= 0) return;
  // Room 0 would make the conversion a size query; it then writes nothing.
  kernel.MultiByteToWideChar(CP_ACP, 0, src, -1, dst, count - 1);
  dst[count - 1] = L'\0';
}

void WideToAnsi(char* dst, const WCHAR* src, int count) {
  if (dst == nullptr || src == nullptr) return;
  if (count == -1) count = static_cast<int>(wcslen(src)) + 1;
  if (count <= 0) return;
  kernel.WideCharToMultiByte(CP_ACP, 0, src, -1, dst, count - 1, nullptr, nullptr);
  dst[count - 1] = '\0';
}

}  // namespace
}  // namespace qx

extern "C" void QX_API code_AnsiToWide(WCHAR* dst, const char* src, int count) {
  qx::AnsiToWide(dst, src, count);
}

extern "C" void QX_API code_WideToAnsi(char* dst, const WCHAR* src, int count) {
  qx::WideToAnsi(dst, src, count);
}

extern "C" void QX_API code_GenericToWide(WCHAR* dst, const char* src, int count) {
  qx::AnsiToWide(dst, src, count);
}

extern "C" void QX_API code_WideToGeneric(char* dst, const WCHAR* src, int count) {
  qx::WideToAnsi(dst, src, count);
}
