// Turvane's keyboard: one handler runs a fixed sequence of blocks for every
// key press. Each block tests the key and the menu state as they are when it
// is reached, and either ends the press or lets the later blocks see it; a
// block may rewrite KeyCode or menustate for the blocks after it. The order
// lives in one table (key_dispatch.cpp); each family of blocks in its own file.
#pragma once

#include "turvane/shell/shell.h"

namespace turvane {

namespace keycodes {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
// Written by a block so that no later block of the same press acts on it.
inline constexpr int kNoKey = -1;
}  // namespace keycodes

namespace shiftmask {
inline constexpr int kNone = 0;
inline constexpr int kShift = 1;
}  // namespace shiftmask

// One press on its way through the blocks.
struct KeyPress {
    int KeyCode;
    int Shift;
};

enum class Flow { Next, Done };

// A game is being played behind the menus: one has been set up from a map
// file or loaded, and it has not ended.
inline bool gameInProgress(const GameState& state) {
    return state.map.nomaploaded == 0 && state.game.gamefinished == 0;
}

// The window's key-down event.
void Form_KeyDown(Shell& shell, int KeyCode, int Shift);
// The window's mouse click (mouse_clicks.cpp): the map click of
// mouse_exploration.h, remembered for a double click that may follow.
void Form_MouseDown(Shell& shell, int Button);
// The window's double click: Enter, during play only, on the menu that was
// open before the double click's first click (mouse_clicks.cpp).
void Form_DblClick(Shell& shell);

// --- in every state (key_dispatch.cpp) ---
Flow waitGate(Shell& shell, KeyPress& key);
Flow gameOverGate(Shell& shell, KeyPress& key);
Flow escapeKey(Shell& shell, KeyPress& key);
Flow scoreReport(Shell& shell, KeyPress& key);
Flow tabKey(Shell& shell, KeyPress& key);
Flow shiftTabKey(Shell& shell, KeyPress& key);
Flow menuGate(Shell& shell, KeyPress& key);

// --- the main menu (main_menu.cpp) ---
Flow mainMenu(Shell& shell, KeyPress& key);

// --- the game menus (game_menus.cpp) ---
Flow saveMenu(Shell& shell, KeyPress& key);
Flow loadMenu(Shell& shell, KeyPress& key);
Flow mapMenu(Shell& shell, KeyPress& key);
Flow gameModeMenu(Shell& shell, KeyPress& key);
Flow topTenMenu(Shell& shell, KeyPress& key);
Flow difficultyMenu(Shell& shell, KeyPress& key);

// --- in play, after the menu gate ---
// The Ctrl key and the arrow keys (play_keys.cpp).
Flow ctrlAndArrowKeys(Shell& shell, KeyPress& key);
// Z, X, C, V, A, S, D, F, T, Q, W, E, R, 1, G, the backquote and B, in this
// order (play_keys.cpp).
Flow letterAndDigitCommands(Shell& shell, KeyPress& key);
// The upgrade and build menus, and Backspace, which sells (tower_keys.cpp).
Flow towerKeys(Shell& shell, KeyPress& key);
// Space, the next-wave preview, and Enter in the preview, which starts the
// wave (wave_keys.cpp).
Flow waveKeys(Shell& shell, KeyPress& key);

}  // namespace turvane
