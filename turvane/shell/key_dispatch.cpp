#include <array>

#include "turvane/shell/key_blocks.h"

namespace turvane {

namespace {

using KeyBlock = KeyFlow (*)(Shell&, KeyPress&);

// The blocks of one press, in their order.
constexpr std::array<KeyBlock, 18> kBlocks = {
    waitGate,       gameOverGate, escapeKey,        scoreReport,
    tabKey,         shiftTabKey,  mainMenu,         saveMenu,
    loadMenu,       mapMenu,      gameModeMenu,     topTenMenu,
    difficultyMenu, menuGate,     ctrlAndArrowKeys, letterAndDigitCommands,
    towerKeys,      waveKeys,
};

bool inMenu(int menustate) {
    return menustate >= menus::kMain && menustate <= menus::kTopTen;
}

// A tower is selected: Tab and Shift+Tab open its upgrade menu first.
void openUpgradeMenuOfSelectedTower(MenuPosition& menu) {
    if (menu.menustate != menus::kTower) return;
    menu.menustate = menus::kUpgrade;
    menu.menuitem = 0;
}

}  // namespace

void Form_KeyDown(Shell& s, int KeyCode, int Shift) {
    KeyPress key{KeyCode, Shift};
    for (const KeyBlock block : kBlocks) {
        if (block(s, key) == KeyFlow::EndPress) return;
    }
}

// Presses during a blocking wait are dropped, not kept for later.
KeyFlow waitGate(Shell& s, KeyPress& /*key*/) {
    return s.wait.waiting() ? KeyFlow::EndPress : KeyFlow::Continue;
}

// The first press after a game has ended switches to the main menu and acts there.
KeyFlow gameOverGate(Shell& s, KeyPress& /*key*/) {
    if (s.state.game.gamefinished == 1 && s.state.menu.menustate <= menus::kUpgrade) {
        s.state.menu.menustate = menus::kMain;
    }
    return KeyFlow::Continue;
}

KeyFlow escapeKey(Shell& s, KeyPress& key) {
    if (key.KeyCode != keys::kEscape) return KeyFlow::Continue;
    MenuPosition& menu = s.state.menu;
    if (menu.menustate == menus::kMain && gameInProgress(s.state)) {
        menu = MenuPosition{menus::kPlaying, 0};  // play resumes silently
    } else {
        s.replaceQueue("mainmenu.wav", 18);
        menu = MenuPosition{menus::kMain, 0};
    }
    return KeyFlow::EndPress;
}

KeyFlow scoreReport(Shell& s, KeyPress& key) {
    if (s.state.game.gamefinished != 1 || key.KeyCode == keys::kTab ||
        key.KeyCode == keys::kEnter) {
        return KeyFlow::Continue;
    }
    s.replaceQueue("yourscoreis.wav", 18);
    s.saynumber(s.state.game.score);
    return KeyFlow::EndPress;
}

// Neither Tab block wraps menuitem: every menu wraps it into its own range.
KeyFlow tabKey(Shell& s, KeyPress& key) {
    if (key.KeyCode != keys::kTab || key.Shift != platform::NoShift) return KeyFlow::Continue;
    openUpgradeMenuOfSelectedTower(s.state.menu);
    s.state.menu.menuitem += 1;
    return KeyFlow::Continue;
}

// -1 stands before the first item.
KeyFlow shiftTabKey(Shell& s, KeyPress& key) {
    if (key.KeyCode != keys::kTab || key.Shift != platform::ShiftKey) return KeyFlow::Continue;
    MenuPosition& menu = s.state.menu;
    openUpgradeMenuOfSelectedTower(menu);
    menu.menuitem -= 1;
    if (menu.menuitem == 0) menu.menuitem = -1;
    return KeyFlow::Continue;
}

// In a menu no in-game command runs.
KeyFlow menuGate(Shell& s, KeyPress& /*key*/) {
    return inMenu(s.state.menu.menustate) ? KeyFlow::EndPress : KeyFlow::Continue;
}

}  // namespace turvane
