// The game menus: save, load, map, game mode, top-10 list and difficulty,
// each the block of menu_blocks.cpp on the shell's services.
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/menu_blocks.h"
#include "turvane/shell/play_services.h"

namespace turvane {

Flow saveMenu(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(saveMenu(services, key.KeyCode));
}

Flow loadMenu(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(loadMenu(services, key.KeyCode));
}

Flow mapMenu(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(mapMenu(services, key.KeyCode));
}

Flow gameModeMenu(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(gameModeMenu(services, key.KeyCode));
}

Flow topTenMenu(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(topTenMenu(services, key.KeyCode));
}

Flow difficultyMenu(Shell& s, KeyPress& key) {
    KeyServices services = keyServices(s);
    return asFlow(difficultyMenu(services, key.KeyCode));
}

}  // namespace turvane
