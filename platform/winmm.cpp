#include "platform/winmm.h"

namespace qx {

WinmmApi winmm = {
    .mciSendCommandA = ::mciSendCommandA,
};

}  // namespace qx
