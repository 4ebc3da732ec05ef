/*
 * Fills the shared gdi table with the real gdi32 functions; calls made through it go straight to
 * Windows until a test swaps an entry.
 */
#include "platform/gdi.h"

namespace qx {

GdiApi gdi = {
    .CreateDIBSection = ::CreateDIBSection,
    .CreateCompatibleDC = ::CreateCompatibleDC,
    .SelectObject = ::SelectObject,
    .DeleteDC = ::DeleteDC,
    .DeleteObject = ::DeleteObject,
    .BitBlt = ::BitBlt,
    .SetDIBitsToDevice = ::SetDIBitsToDevice,
    .GetGlyphOutlineA = ::GetGlyphOutlineA,
    .GetTextMetricsA = ::GetTextMetricsA,
    .GetTextExtentPoint32A = ::GetTextExtentPoint32A,
    .GetTextColor = ::GetTextColor,
    .EnumFontFamiliesExA = ::EnumFontFamiliesExA,
};

}  // namespace qx
