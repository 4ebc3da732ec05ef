/*
 * Points the shared imm table at the real imm32 function.
 */
#include "platform/imm.h"

namespace qx {

ImmApi imm = {
    .ImmGetCompositionStringA = ::ImmGetCompositionStringA,
};

}  // namespace qx
