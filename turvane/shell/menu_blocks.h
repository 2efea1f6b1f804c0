// The menus below the main menu, each a block of the key handler active while
// menustate holds its value: the save and load menus with six slots each,
// and the map, game-mode and difficulty menus that lead either to a new game
// or to an online top-10 list, which the top-10 menu reads out entry by entry.
// Escape, Tab and Shift+Tab are the key handler's; Tab has already moved
// menuitem when a block runs.
#pragma once

#include "turvane/shell/key_services.h"

namespace turvane {

// Each block does nothing (Continue) unless menustate is its own. The map and
// game-mode menus may turn the key into Tab so that a press that only opens
// item 1 does not also choose it.
KeyFlow saveMenu(KeyServices& services, int KeyCode);
KeyFlow loadMenu(KeyServices& services, int KeyCode);
KeyFlow mapMenu(KeyServices& services, int& KeyCode);
KeyFlow gameModeMenu(KeyServices& services, int& KeyCode);
KeyFlow topTenMenu(KeyServices& services, int KeyCode);
KeyFlow difficultyMenu(KeyServices& services, int KeyCode);

// The sentence the top-10 menu speaks for place 1..10 of the list.
std::string topTenSentence(const TopTenList& list, int place);

}  // namespace turvane
