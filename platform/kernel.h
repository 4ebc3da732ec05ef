// kernel32 services used by the library. Library code calls kernel.X(...),
// never the import itself, so tests can replace single entries.
#pragma once
#include <windows.h>

namespace qx {

struct KernelApi {
  decltype(&::GetVersionExA) GetVersionExA;
  decltype(&::OutputDebugStringA) OutputDebugStringA;
  decltype(&::CreateFileA) CreateFileA;
  decltype(&::CloseHandle) CloseHandle;
  decltype(&::SetFilePointer) SetFilePointer;
  decltype(&::GetPrivateProfileStringA) GetPrivateProfileStringA;
  decltype(&::WritePrivateProfileStringA) WritePrivateProfileStringA;
  decltype(&::GetLastError) GetLastError;
  decltype(&::FormatMessageA) FormatMessageA;
  decltype(&::LocalFree) LocalFree;
  decltype(&::GetModuleHandleA) GetModuleHandleA;
  // media: AVI frame thread
  decltype(&::CreateThread) CreateThread;
  decltype(&::WaitForSingleObject) WaitForSingleObject;
  decltype(&::Sleep) Sleep;
};

extern KernelApi kernel;

}  // namespace qx
