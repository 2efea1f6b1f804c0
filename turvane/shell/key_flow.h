// What every block of the key handler shares: the key codes it tests and how
// it leaves a press.
#pragma once

#include "platform/api/keys.h"

namespace turvane {

namespace keys = platform::keys;

// How a block leaves a key press: the later blocks see the same key, or the
// key handler returns at once.
enum class KeyFlow { Continue, EndPress };

}  // namespace turvane
