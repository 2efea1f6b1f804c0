// Building, upgrading and selling towers (tower_building.cpp) on the shell's
// services.
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/play_services.h"
#include "turvane/shell/tower_building.h"

namespace turvane {

KeyFlow towerKeys(Shell& s, KeyPress& key) {
    return runOnServices(
        s, key, [](KeyServices& services, int& code) { return towerBlocks(services, code); });
}

}  // namespace turvane
