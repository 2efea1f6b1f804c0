// Building, upgrading and selling towers (tower_building.cpp) on the shell's
// services.
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/play_services.h"
#include "turvane/shell/tower_building.h"

namespace turvane {

Flow towerKeys(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(towerBlocks(services, key.KeyCode));
}

}  // namespace turvane
