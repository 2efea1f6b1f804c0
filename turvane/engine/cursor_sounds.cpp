#include "turvane/engine/cursor_sounds.h"

#include <algorithm>
#include <array>

#include "turvane/engine/sound_roles.h"

namespace turvane {
namespace {

// A tile beyond the grids has no code and so selects no sound.
constexpr int kNoTile = -1;

int tileCode(const GameState& state, int x, int y) {
    return state.map.tilemap.valueOr(x, y, kNoTile);
}

void openTowerMenu(GameState& state) {
    state.menu.menustate = menus::kTower;
    state.menu.menuitem = 0;
}

// A slot whose wanted sound differs from what it holds is reloaded (which
// restores its fixed pan and volume) and started looping. With no sound
// wanted the slot keeps its buffer and loops it.
void refreshSlot(GameSounds& sounds, int slot, const std::string& file) {
    if (file == sounds.slots().soundfiles(slot)) return;
    if (!file.empty() && !sounds.setsound(slot, file)) return;
    sounds.slots().play(slot, true);
}

}  // namespace

int towerOnCursor(const GameState& state) {
    int found = 0;
    const int towercount = std::min(state.game.towercount, kMaxTowers);
    for (int slot = 1; slot <= towercount; ++slot) {
        const Tower& tower = state.towers[slot];
        if (tower.towerx == state.cursor.cursorx && tower.towery == state.cursor.cursory &&
            tower.towertype != towers::kFree) {
            found = slot;
        }
    }
    return found;
}

void isthereatower(GameState& state) {
    state.cursor.selectedtower = towerOnCursor(state);
    if (state.cursor.selectedtower != 0) openTowerMenu(state);
}

void verifymytile(GameState& state, GameSounds& sounds, TowerMenu towerMenu) {
    CursorState& cursor = state.cursor;
    cursor.selectedtower = towerOnCursor(state);
    const bool moved = cursor.lastcursorx != cursor.cursorx || cursor.lastcursory != cursor.cursory;
    if (cursor.selectedtower != 0 && moved && towerMenu == TowerMenu::OpenOnArrival) {
        openTowerMenu(state);
    }

    const int x = cursor.cursorx;
    const int y = cursor.cursory;
    const std::string& centre =
        cursor.selectedtower != 0 ? sounds.towerSound(state.towers[cursor.selectedtower].towertype)
                                  : sounds.terrainSound(tileCode(state, x, y));
    const std::array<const std::string*, 5> wanted = {
        &centre,
        &sounds.terrainSound(tileCode(state, x - 1, y)),
        &sounds.terrainSound(tileCode(state, x + 1, y)),
        &sounds.terrainSound(tileCode(state, x, y - 1)),
        &sounds.terrainSound(tileCode(state, x, y + 1)),
    };
    for (int slot = slots::kCursorTile; slot <= slots::kSouthTile; ++slot) {
        refreshSlot(sounds, slot, *wanted[slot]);
    }
}

}  // namespace turvane
