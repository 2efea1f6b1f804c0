// Turvane's keyboard: one handler runs a fixed sequence of blocks for every
// key press. Each block tests the key and the menu state as they are when it
// is reached, and either ends the press or lets the later blocks see it; a
// block may rewrite KeyCode or menustate for the blocks after it. The order
// lives in one table (key_dispatch.cpp); each family of blocks in its own file.
#pragma once

#include "turvane/shell/key_flow.h"
#include "turvane/shell/shell.h"

namespace turvane {

// Written by a block so that no later block of the same press acts on it.
inline constexpr int kNoKey = -1;

// One press on its way through the blocks.
struct KeyPress {
    int KeyCode;
    int Shift;
};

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
KeyFlow waitGate(Shell& shell, KeyPress& key);
KeyFlow gameOverGate(Shell& shell, KeyPress& key);
KeyFlow escapeKey(Shell& shell, KeyPress& key);
KeyFlow scoreReport(Shell& shell, KeyPress& key);
KeyFlow tabKey(Shell& shell, KeyPress& key);
KeyFlow shiftTabKey(Shell& shell, KeyPress& key);
KeyFlow menuGate(Shell& shell, KeyPress& key);

// --- the main menu (main_menu.cpp) ---
KeyFlow mainMenu(Shell& shell, KeyPress& key);

// --- the game menus (game_menus.cpp) ---
KeyFlow saveMenu(Shell& shell, KeyPress& key);
KeyFlow loadMenu(Shell& shell, KeyPress& key);
KeyFlow mapMenu(Shell& shell, KeyPress& key);
KeyFlow gameModeMenu(Shell& shell, KeyPress& key);
KeyFlow topTenMenu(Shell& shell, KeyPress& key);
KeyFlow difficultyMenu(Shell& shell, KeyPress& key);

// --- in play, after the menu gate ---
// The Ctrl key and the arrow keys (play_keys.cpp).
KeyFlow ctrlAndArrowKeys(Shell& shell, KeyPress& key);
// Z, X, C, V, A, S, D, F, T, Q, W, E, R, 1, G, the backquote and B, in this
// order (play_keys.cpp).
KeyFlow letterAndDigitCommands(Shell& shell, KeyPress& key);
// The upgrade and build menus, and Backspace, which sells (tower_keys.cpp).
KeyFlow towerKeys(Shell& shell, KeyPress& key);
// Space, the next-wave preview, and Enter in the preview, which starts the
// wave (wave_keys.cpp).
KeyFlow waveKeys(Shell& shell, KeyPress& key);

}  // namespace turvane
