// The main menu: new game, save game (while a game exists), load a saved
// game, top-10 list (while no game exists) and exit. Items that do not apply
// are skipped in the direction of travel; items are tested in rising order,
// so a forward skip is spoken in the same press and a backward one is not.
#include "turvane/shell/key_blocks.h"

namespace turvane {

namespace {

constexpr int kItems = 5;

bool isEnter(const KeyPress& key) {
    return key.KeyCode == keycodes::kEnter;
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
    if (key.Shift == shiftmask::kNone) menuitem = forward;
    if (key.Shift == shiftmask::kShift) menuitem = backward;
}

Flow newGameItem(Shell& s, KeyPress& key) {
    s.replaceQueue("newgame.wav", 18);
    if (!isEnter(key)) return Flow::Next;
    openMapMenu(s, purposes::kNewGame, 12);
    return Flow::Done;
}

Flow saveGameItem(Shell& s, KeyPress& key) {
    int& item = s.state.menu.menuitem;
    if (!s.state.map.gamePresent()) {
        skipItem(key, item, mainitems::kLoadGame, mainitems::kNewGame);
        return Flow::Next;
    }
    s.replaceQueue("savegame.wav", 18);
    if (!isEnter(key)) return Flow::Next;
    // The save menu acts in this same press: it speaks its first slot, and
    // must not take this Enter as a save.
    s.state.menu = MenuPosition{menus::kSave, 1};
    key.KeyCode = keycodes::kNoKey;
    return Flow::Next;
}

Flow loadGameItem(Shell& s, KeyPress& key) {
    s.replaceQueue("loadasavedgame.wav", 18);
    if (!isEnter(key)) return Flow::Next;
    s.state.menu = MenuPosition{menus::kLoad, 1};
    return Flow::Done;
}

Flow topTenItem(Shell& s, KeyPress& key) {
    int& item = s.state.menu.menuitem;
    if (s.state.map.gamePresent()) {
        skipItem(key, item, mainitems::kExit, mainitems::kLoadGame);
        return Flow::Next;
    }
    if (isEnter(key)) {
        openMapMenu(s, purposes::kTopTen, 18);
        return Flow::Done;
    }
    s.replaceQueue("top10list.wav", 18);
    return Flow::Next;
}

// The program ends at once: the phrase queued is never heard.
Flow exitItem(Shell& s, KeyPress& key) {
    s.replaceQueue("exitgame.wav", 18);
    if (isEnter(key)) s.endProgram();
    return Flow::Next;
}

}  // namespace

Flow mainMenu(Shell& s, KeyPress& key) {
    if (s.state.menu.menustate != menus::kMain) return Flow::Next;
    int& item = s.state.menu.menuitem;
    // With no item chosen Enter would wrap to "exit game" and end the
    // program, throwing away a game still being played: over such a game it
    // only speaks the first item.
    if (item == 0 && isEnter(key) && gameInProgress(s.state)) {
        item = mainitems::kNewGame;
        key.KeyCode = keycodes::kNoKey;
    }
    if (item <= 0) item = kItems;
    if (item > kItems) item = 1;

    using Item = Flow (*)(Shell&, KeyPress&);
    constexpr Item kItemSteps[kItems + 1] = {nullptr,      newGameItem, saveGameItem,
                                             loadGameItem, topTenItem,  exitItem};
    for (int n = 1; n <= kItems; ++n) {
        if (item != n) continue;
        if (kItemSteps[n](s, key) == Flow::Done) return Flow::Done;
    }
    return Flow::Next;
}

}  // namespace turvane
