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
  decltype(&::SetLastError) SetLastError;
  decltype(&::FormatMessageA) FormatMessageA;
  decltype(&::LocalFree) LocalFree;
  decltype(&::GetModuleHandleA) GetModuleHandleA;
  // audio: files, resources, drivers, the fade thread
  decltype(&::ReadFile) ReadFile;
  decltype(&::GetFileSize) GetFileSize;
  decltype(&::FindResourceA) FindResourceA;
  decltype(&::LoadResource) LoadResource;
  decltype(&::LockResource) LockResource;
  decltype(&::SizeofResource) SizeofResource;
  decltype(&::LoadLibraryA) LoadLibraryA;
  decltype(&::FreeLibrary) FreeLibrary;
  decltype(&::GetProcAddress) GetProcAddress;
  decltype(&::FindFirstFileA) FindFirstFileA;
  decltype(&::FindNextFileA) FindNextFileA;
  decltype(&::FindClose) FindClose;
  decltype(&::CreateThread) CreateThread;
  decltype(&::GetExitCodeThread) GetExitCodeThread;
  decltype(&::Sleep) Sleep;
  decltype(&::InitializeCriticalSection) InitializeCriticalSection;
  decltype(&::DeleteCriticalSection) DeleteCriticalSection;
  decltype(&::EnterCriticalSection) EnterCriticalSection;
  decltype(&::LeaveCriticalSection) LeaveCriticalSection;
  // desktop
  decltype(&::ExitProcess) ExitProcess;
  decltype(&::GetDriveTypeA) GetDriveTypeA;
  decltype(&::GetVolumeInformationA) GetVolumeInformationA;
  decltype(&::MultiByteToWideChar) MultiByteToWideChar;
  decltype(&::WideCharToMultiByte) WideCharToMultiByte;
  // media: AVI frame thread, and the module reference it holds while it runs
  decltype(&::WaitForSingleObject) WaitForSingleObject;
  decltype(&::GetModuleFileNameA) GetModuleFileNameA;
  decltype(&::FreeLibraryAndExitThread) FreeLibraryAndExitThread;
};

extern KernelApi kernel;

// A kernel32 function newer than the oldest systems the library loads on,
// looked up by name through the table (null where kernel32 lacks it).
template <class Fn>
Fn KernelProc(const char* name) {
  const HMODULE k32 = kernel.GetModuleHandleA("kernel32.dll");
  if (k32 == nullptr) return nullptr;
  // Through void (*)(), which converts to any function type without a warning.
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(kernel.GetProcAddress(k32, name)));
}

}  // namespace qx
