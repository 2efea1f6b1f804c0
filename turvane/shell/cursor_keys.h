// The cursor keys of play: the arrow keys step the cursor a tile at a time
// over the map, border ring included, with the virtual mouse going along; the
// Ctrl key clicks the left button at the cursor. None of them ends the press.
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

namespace keys {
inline constexpr int kCtrl = 17;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
}  // namespace keys

// Ctrl, then the four arrow keys, each tested on its own.
KeyFlow cursorKeys(KeyServices& services, int KeyCode);

}  // namespace turvane
