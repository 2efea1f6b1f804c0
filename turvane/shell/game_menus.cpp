// The game menus: save, load, map, game mode, top-10 list and difficulty,
// each the block of menu_blocks.cpp on the shell's services.
#include "turvane/shell/key_blocks.h"
#include "turvane/shell/menu_blocks.h"
#include "turvane/shell/play_services.h"

namespace turvane {

// The lambda's argument types choose the saveMenu that takes KeyServices, so this does not call
// itself. The main menu can open this menu within the same press, with KeyCode already set to
// kNoKey so that its Enter does not save.
KeyFlow saveMenu(Shell& s, KeyPress& key) {
    return runOnServices(s, key,
                         [](KeyServices& services, int& code) { return saveMenu(services, code); });
}

KeyFlow loadMenu(Shell& s, KeyPress& key) {
    return runOnServices(s, key,
                         [](KeyServices& services, int& code) { return loadMenu(services, code); });
}

// Serves both a new game and the top-10 list; the main menu sets choices.menupurpose before
// opening it and has already spoken item 1.
KeyFlow mapMenu(Shell& s, KeyPress& key) {
    return runOnServices(s, key,
                         [](KeyServices& services, int& code) { return mapMenu(services, code); });
}

KeyFlow gameModeMenu(Shell& s, KeyPress& key) {
    return runOnServices(
        s, key, [](KeyServices& services, int& code) { return gameModeMenu(services, code); });
}

KeyFlow topTenMenu(Shell& s, KeyPress& key) {
    return runOnServices(
        s, key, [](KeyServices& services, int& code) { return topTenMenu(services, code); });
}

KeyFlow difficultyMenu(Shell& s, KeyPress& key) {
    return runOnServices(
        s, key, [](KeyServices& services, int& code) { return difficultyMenu(services, code); });
}

}  // namespace turvane
