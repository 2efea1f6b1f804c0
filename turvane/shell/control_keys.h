// The control keys of play: the money, lives, wave and score spoken; the
// coordinate and gold announcements and the pause switched; the game speed
// stepped; the next queued phrase let start at once; the mouse area made
// larger or smaller. A key of these ends the press.
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

// Z, X, C, V, A, S, D, F, Shift+F, T, Q and W, in this order.
KeyFlow controlKeys(KeyServices& services, int KeyCode, int Shift);

}  // namespace turvane
