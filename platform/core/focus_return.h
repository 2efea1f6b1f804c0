// The moment a program's window takes the keyboard focus back from a dialog
// (or from a panel of its own, or takes it first): a running screen reader
// then reads the window's title by itself. While a FocusReturn lives, a
// program that speaks through its caption leaves its texts to that reading
// rather than also sending them to the screen reader's speech, which would
// say them twice. An inner moment never ends an outer one.
#pragma once

#include "platform/core/scoped_flag.h"

namespace platform {

using FocusReturn = ScopedFlag<bool>;

}  // namespace platform
