// Setting up a new game from the menus' choices of map, difficulty and mode.
#pragma once

#include <optional>
#include <string>

#include "platform/api/pointer.h"
#include "platform/core/random.h"
#include "turvane/engine/game_state.h"

namespace turvane {

// Start money and lives of a new game, after the game mode's changes.
struct StartPurse {
    double money = 0;
    double lives = 0;
};
StartPurse startPurse(int difficulty, int gamemode);

// Sets up a new game from chosenmap, chosendifficulty and chosenmode: the
// running game's values, the default field, the map file (from `folder`, else
// the current folder), the virtual mouse on the south-west inner tile, and the
// pointer parked at the screen centre. The map file is read and checked
// first: when it is refused, nothing changes and the reason is returned. The
// caller redraws the map view.
std::optional<std::string> newgame(GameState& state, platform::Random& random,
                                   platform::Pointer& pointer, const std::string& folder = "");

// Puts the virtual mouse on column 2, row mapheight - 1 (new and loaded games).
void placeVirtualMouse(GameState& state);
// Parks the pointer at the screen centre.
void parkPointer(const GameState& state, platform::Pointer& pointer);

}  // namespace turvane
