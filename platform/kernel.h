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
  // desktop
  decltype(&::ExitProcess) ExitProcess;
  decltype(&::GetDriveTypeA) GetDriveTypeA;
  decltype(&::GetVolumeInformationA) GetVolumeInformationA;
  decltype(&::MultiByteToWideChar) MultiByteToWideChar;
  decltype(&::WideCharToMultiByte) WideCharToMultiByte;
};

extern KernelApi kernel;

}  // namespace qx
