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
    // desktop
    .ExitProcess = ::ExitProcess,
    .GetDriveTypeA = ::GetDriveTypeA,
    .GetVolumeInformationA = ::GetVolumeInformationA,
    .MultiByteToWideChar = ::MultiByteToWideChar,
    .WideCharToMultiByte = ::WideCharToMultiByte,
};

}  // namespace qx
