#include "platform/user.h"

namespace qx {

UserApi user = {
    .MessageBoxA = ::MessageBoxA,
    .LoadImageA = ::LoadImageA,
    .GetDC = ::GetDC,
    .ReleaseDC = ::ReleaseDC,
    // desktop
    .EnumDisplaySettingsA = ::EnumDisplaySettingsA,
    .ChangeDisplaySettingsA = ::ChangeDisplaySettingsA,
    .CreateMenu = ::CreateMenu,
    .AppendMenuA = ::AppendMenuA,
    .DestroyMenu = ::DestroyMenu,
    .GetDesktopWindow = ::GetDesktopWindow,
    .GetWindowRect = ::GetWindowRect,
    .GetClientRect = ::GetClientRect,
    .ClientToScreen = ::ClientToScreen,
    .SetWindowPos = ::SetWindowPos,
    .PeekMessageA = ::PeekMessageA,
    .GetMessageA = ::GetMessageA,
    .TranslateMessage = ::TranslateMessage,
    .DispatchMessageA = ::DispatchMessageA,
    .EnumWindows = ::EnumWindows,
    .IsWindowVisible = ::IsWindowVisible,
    .GetWindowPlacement = ::GetWindowPlacement,
    .SetWindowPlacement = ::SetWindowPlacement,
};

}  // namespace qx
