/*
 * Fills the shared acm table with the real msacm32 functions, so calls through it reach Windows
 * until an entry is replaced.
 */
#include "platform/acm.h"

namespace qx {

AcmApi acm = {
    .acmFormatSuggest = ::acmFormatSuggest,
    .acmStreamOpen = ::acmStreamOpen,
    .acmStreamSize = ::acmStreamSize,
    .acmStreamPrepareHeader = ::acmStreamPrepareHeader,
    .acmStreamConvert = ::acmStreamConvert,
    .acmStreamUnprepareHeader = ::acmStreamUnprepareHeader,
    .acmStreamClose = ::acmStreamClose,
    .acmDriverAddA = ::acmDriverAddA,
    .acmDriverRemove = ::acmDriverRemove,
};

}  // namespace qx
