// File existence, 64-bit file positions and integer values in INI files.
#include <stdlib.h>

#include "platform/kernel.h"
#include "qx_utility.h"

extern "C" int QX_API fl_IsExist(const char* name) {
  // Access 0 asks for neither reading nor writing, and OPEN_EXISTING keeps the probe from creating
  // the file.
  HANDLE file =
      qx::kernel.CreateFileA(name, 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  qx::kernel.CloseHandle(file);
  return 1;
}

// A refused query is not reported: the low half then reads
// INVALID_SET_FILE_POINTER, as the platform left it.
extern "C" unsigned long long QX_API fl_GetFilePointer(HANDLE file) {
  // Moving by 0 from the current position leaves it unchanged and reports it.
  LONG high = 0;
  const DWORD low = qx::kernel.SetFilePointer(file, 0, &high, FILE_CURRENT);
  // The cast to DWORD stops a negative high half from sign-extending; high 1 and low 0 give
  // 4294967296.
  return (static_cast<unsigned long long>(static_cast<DWORD>(high)) << 32) | low;
}

extern "C" int QX_API fl_SetFilePointer(HANDLE file, LONGLONG position) {
  LONG high = static_cast<LONG>(static_cast<unsigned long long>(position) >> 32);
  qx::kernel.SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN);
  return 1;
}

extern "C" int QX_API GetPrivateProfileNumber(const char* section, const char* key, int* value,
                                              const char* iniFile) {
  if (value == nullptr) return 0;
  char text[64];
  // A missing key yields "none", which atoi turns into 0, and the result is still 1. An empty
  // value copies nothing, so 0 is returned and *value keeps its old content.
  const DWORD copied =
      qx::kernel.GetPrivateProfileStringA(section, key, "none", text, sizeof text, iniFile);
  if (copied == 0) return 0;
  *value = atoi(text);
  return 1;
}

extern "C" BOOL QX_API WritePrivateProfileNumber(const char* section, const char* key, int value,
                                                 const char* iniFile) {
  // The longest int text, "-2147483648", needs 12 bytes with its terminator.
  char text[64];
  _itoa(value, text, 10);
  return qx::kernel.WritePrivateProfileStringA(section, key, text, iniFile);
}
