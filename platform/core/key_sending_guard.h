// The programs' `keysending` flag, set while they synthesise keys or launch a
// program (the program ending unwinds it too).
#pragma once

#include "platform/core/scoped_flag.h"

namespace platform {

using KeySendingGuard = ScopedFlag<int>;

}  // namespace platform
