/*
 * Binds each entry of the kernel32 table to the import of the same name, giving the library one
 * shared, writable object to call through. Because the entries are plain function pointers,
 * replacing one redirects every later call made through it, on all threads. KernelProc also goes
 * through this table, so replacing GetModuleHandleA or GetProcAddress changes lookups by name as
 * well.
 */
#include "platform/kernel.h"

namespace qx {

// Designated initializers must follow the member order of KernelApi, so a new entry goes in the
// same place in both lists. An entry declared there but omitted here would be null.
KernelApi kernel = {
    .GetVersionExA = ::GetVersionExA,
    .OutputDebugStringA = ::OutputDebugStringA,
    .CreateFileA = ::CreateFileA,
    .CloseHandle = ::CloseHandle,
    .SetFilePointer = ::SetFilePointer,
    .GetPrivateProfileStringA = ::GetPrivateProfileStringA,
    .WritePrivateProfileStringA = ::WritePrivateProfileStringA,
    .GetLastError = ::GetLastError,
    .SetLastError = ::SetLastError,
    .FormatMessageA = ::FormatMessageA,
    .LocalFree = ::LocalFree,
    .GetModuleHandleA = ::GetModuleHandleA,
    // audio: files, resources, drivers, the fade thread
    .ReadFile = ::ReadFile,
    .GetFileSize = ::GetFileSize,
    .FindResourceA = ::FindResourceA,
    .LoadResource = ::LoadResource,
    .LockResource = ::LockResource,
    .SizeofResource = ::SizeofResource,
    .LoadLibraryA = ::LoadLibraryA,
    .FreeLibrary = ::FreeLibrary,
    .GetProcAddress = ::GetProcAddress,
    .FindFirstFileA = ::FindFirstFileA,
    .FindNextFileA = ::FindNextFileA,
    .FindClose = ::FindClose,
    .CreateThread = ::CreateThread,
    .GetExitCodeThread = ::GetExitCodeThread,
    .Sleep = ::Sleep,
    .InitializeCriticalSection = ::InitializeCriticalSection,
    .DeleteCriticalSection = ::DeleteCriticalSection,
    .EnterCriticalSection = ::EnterCriticalSection,
    .LeaveCriticalSection = ::LeaveCriticalSection,
    // desktop
    .ExitProcess = ::ExitProcess,
    .GetDriveTypeA = ::GetDriveTypeA,
    .GetVolumeInformationA = ::GetVolumeInformationA,
    .MultiByteToWideChar = ::MultiByteToWideChar,
    .WideCharToMultiByte = ::WideCharToMultiByte,
    // media: AVI frame thread, and the module reference it holds while it runs
    .WaitForSingleObject = ::WaitForSingleObject,
    .GetModuleFileNameA = ::GetModuleFileNameA,
    .FreeLibraryAndExitThread = ::FreeLibraryAndExitThread,
};

}  // namespace qx
