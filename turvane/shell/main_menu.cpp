// The main menu: new game, save game (while a game exists), load a saved
// game, top-10 list (while no game exists) and exit. Items that do not apply
// are skipped in the direction of travel; items are tested in rising order,
// so a forward skip is spoken in the same press and a backward one is not.
#include "turvane/shell/key_blocks.h"

namespace turvane {

namespace {

constexpr int kItems = 5;

bool isEnter(const KeyPress& key) {
    return key.KeyCode == keys::kEnter;
}

// The map menu, on its first item, opened for a new game or a top-10 list.
void openMapMenu(Shell& s, int purpose, int selectmapTicks) {
    s.replaceQueue("selectmap.wav", selectmapTicks);
    s.state.choices.menupurpose = purpose;
    s.state.menu = MenuPosition{menus::kMap, 1};
    s.say("1.wav", 6);
}

// Moves past a hidden item: Tab goes on to `forward`, Shift+Tab back to
// `backward`; other modifier masks leave the item where it is.
void skipItem(const KeyPress& key, int& menuitem, int forward, int backward) {
    if (key.Shift == platform::NoShift) menuitem = forward;
    if (key.Shift == platform::ShiftKey) menuitem = backward;
}

KeyFlow newGameItem(Shell& s, KeyPress& key) {
    s.replaceQueue("newgame.wav", 18);
    if (!isEnter(key)) return KeyFlow::Continue;
    openMapMenu(s, purposes::kNewGame, 12);
    return KeyFlow::EndPress;
}

KeyFlow saveGameItem(Shell& s, KeyPress& key) {
    int& item = s.state.menu.menuitem;
    if (!s.state.map.gamePresent()) {
        skipItem(key, item, mainitems::kLoadGame, mainitems::kNewGame);
        return KeyFlow::Continue;
    }
    s.replaceQueue("savegame.wav", 18);
    if (!isEnter(key)) return KeyFlow::Continue;
    // The save menu acts in this same press: it speaks its first slot, and
    // must not take this Enter as a save.
    s.state.menu = MenuPosition{menus::kSave, 1};
    key.KeyCode = kNoKey;
    return KeyFlow::Continue;
}

KeyFlow loadGameItem(Shell& s, KeyPress& key) {
    s.replaceQueue("loadasavedgame.wav", 18);
    if (!isEnter(key)) return KeyFlow::Continue;
    s.state.menu = MenuPosition{menus::kLoad, 1};
    return KeyFlow::EndPress;
}

KeyFlow topTenItem(Shell& s, KeyPress& key) {
    int& item = s.state.menu.menuitem;
    if (s.state.map.gamePresent()) {
        skipItem(key, item, mainitems::kExit, mainitems::kLoadGame);
        return KeyFlow::Continue;
    }
    if (isEnter(key)) {
        openMapMenu(s, purposes::kTopTen, 18);
        return KeyFlow::EndPress;
    }
    s.replaceQueue("top10list.wav", 18);
    return KeyFlow::Continue;
}

// The program ends at once: the phrase queued is never heard.
KeyFlow exitItem(Shell& s, KeyPress& key) {
    s.replaceQueue("exitgame.wav", 18);
    if (isEnter(key)) s.endProgram();
    return KeyFlow::Continue;
}

}  // namespace

KeyFlow mainMenu(Shell& s, KeyPress& key) {
    if (s.state.menu.menustate != menus::kMain) return KeyFlow::Continue;
    int& item = s.state.menu.menuitem;
    // With no item chosen Enter would wrap to "exit game" and end the
    // program, throwing away a game still being played: over such a game it
    // only speaks the first item.
    if (item == 0 && isEnter(key) && gameInProgress(s.state)) {
        item = mainitems::kNewGame;
        key.KeyCode = kNoKey;
    }
    if (item <= 0) item = kItems;
    if (item > kItems) item = 1;

    using Item = KeyFlow (*)(Shell&, KeyPress&);
    constexpr Item kItemSteps[kItems + 1] = {nullptr,      newGameItem, saveGameItem,
                                             loadGameItem, topTenItem,  exitItem};
    for (int n = 1; n <= kItems; ++n) {
        if (item != n) continue;
        if (kItemSteps[n](s, key) == KeyFlow::EndPress) return KeyFlow::EndPress;
    }
    return KeyFlow::Continue;
}

}  // namespace turvane
