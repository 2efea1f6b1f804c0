// Whether a game has already been won or lost. The finished mark is kept in
// saved games; a game restored by an earlier build may have lost that mark,
// so what only an ended game can hold also counts.
#pragma once

#include "turvane/engine/game_state.h"

namespace turvane {

// True when `gamefinished` is set, when no lives are left, or when the last
// wave of a game mode with an end has already been closed (the wave end
// empties the monster table and leaves the clock past the wave).
bool gameHasEnded(const GameState& state);

}  // namespace turvane
