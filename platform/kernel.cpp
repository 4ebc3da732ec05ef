#include "platform/kernel.h"

namespace qx {

KernelApi kernel = {
    .GetVersionExA = ::GetVersionExA,
    .OutputDebugStringA = ::OutputDebugStringA,
    .CreateFileA = ::CreateFileA,
    .CloseHandle = ::CloseHandle,
    .SetFilePointer = ::SetFilePointer,
    .GetPrivateProfileStringA = ::GetPrivateProfileStringA,
    .WritePrivateProfileStringA = ::WritePrivateProfileStringA,
    .GetLastError = ::GetLastError,
    .FormatMessageA = ::FormatMessageA,
    .LocalFree = ::LocalFree,
    .GetModuleHandleA = ::GetModuleHandleA,
    // media: AVI frame thread
    .CreateThread = ::CreateThread,
    .WaitForSingleObject = ::WaitForSingleObject,
    .Sleep = ::Sleep,
};

}  // namespace qx
