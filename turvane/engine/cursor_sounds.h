// What the player hears around the cursor: the cursor tile (its tower or its
// terrain) and its four neighbours on the five looping terrain slots, and the
// tower under the cursor, which opens the tower menu.
#pragma once

#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"

namespace turvane {

// Whether a lookup that finds a tower opens the tower menu. The game tick
// refreshes the sounds without touching the menus: it is no cursor movement,
// and reopening the tower menu on every tick would throw the player out of the
// upgrade menu, or out of the main menu, while a wave runs.
enum class TowerMenu { OpenOnArrival, LeaveAlone };

// The highest tower slot standing on the cursor tile, 0 when none.
int towerOnCursor(const GameState& state);

// Selects the tower on the cursor tile and, when there is one, opens the
// tower menu.
void isthereatower(GameState& state);

// Selects the tower on the cursor tile, opens the tower menu when the cursor
// has arrived on it since the last movement, and brings slots 0 to 4 up to
// date: a slot already holding its sound is neither reloaded nor restarted.
void verifymytile(GameState& state, GameSounds& sounds,
                  TowerMenu towerMenu = TowerMenu::OpenOnArrival);

}  // namespace turvane
