/*
 * Fills the shared avifile table with the real avifil32 functions and the C runtime's clock, so
 * each can be replaced on its own.
 */
#include "platform/avifile.h"

namespace qx {

AviFileApi avifile = {
    .AVIFileInit = ::AVIFileInit,
    .AVIFileExit = ::AVIFileExit,
    .AVIStreamOpenFromFileA = ::AVIStreamOpenFromFileA,
    .AVIStreamInfoA = ::AVIStreamInfoA,
    .AVIStreamGetFrameOpen = ::AVIStreamGetFrameOpen,
    .AVIStreamGetFrame = ::AVIStreamGetFrame,
    .AVIStreamGetFrameClose = ::AVIStreamGetFrameClose,
    .AVIStreamRelease = ::AVIStreamRelease,
    .clock = ::clock,
};

}  // namespace qx
