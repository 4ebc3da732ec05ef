// The library's list of local ACM drivers, as the last scan left it (for tests).
#pragma once
#include "qx_utility.h"

namespace qx {

const AcmDriverEntry* AcmDriverList(int* count);

}  // namespace qx
