#include "platform/user.h"

namespace qx {

UserApi user = {
    .MessageBoxA = ::MessageBoxA,
    .LoadImageA = ::LoadImageA,
    .GetDC = ::GetDC,
    .ReleaseDC = ::ReleaseDC,
    // media
    .CreateMenu = ::CreateMenu,
    .AppendMenuA = ::AppendMenuA,
    .DestroyMenu = ::DestroyMenu,
    // media: AVI window playback
    .InvalidateRect = ::InvalidateRect,
    .UpdateWindow = ::UpdateWindow,
    .SetWindowPos = ::SetWindowPos,
};

}  // namespace qx
