// The cursor keys of play: the arrow keys step the cursor a tile at a time
// over the map, border ring included, with the virtual mouse going along; the
// Ctrl key clicks the left button at the cursor. None of them ends the press.
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

// Ctrl, then the four arrow keys, each tested on its own.
KeyFlow cursorKeys(KeyServices& services, int KeyCode);

}  // namespace turvane
