/*
 * Fills the shared user table with the real user32 functions for dialogs, menus, display modes,
 * windows and messages, so that a test can replace any one of them.
 */
#include "platform/user.h"

namespace qx {

// The initializers must keep the member order of UserApi, and an omitted one would leave a null
// entry that fails when called.
UserApi user = {
    .MessageBoxA = ::MessageBoxA,
    .LoadImageA = ::LoadImageA,
    .GetDC = ::GetDC,
    .ReleaseDC = ::ReleaseDC,
    // media and desktop: menus
    .CreateMenu = ::CreateMenu,
    .AppendMenuA = ::AppendMenuA,
    .DestroyMenu = ::DestroyMenu,
    // desktop
    .EnumDisplaySettingsA = ::EnumDisplaySettingsA,
    .ChangeDisplaySettingsA = ::ChangeDisplaySettingsA,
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
    // media: AVI window playback
    .InvalidateRect = ::InvalidateRect,
    .UpdateWindow = ::UpdateWindow,
};

}  // namespace qx
