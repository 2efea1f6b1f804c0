// The six tower types: their damage, range and rate of fire at every upgrade
// level, what a tower is worth when sold, and the price of every upgrade.
#pragma once

#include "turvane/engine/game_state.h"

namespace turvane {

inline constexpr int kMaxUpgradeLevel = 5;

// Places a tower of `temp` type on tile (tempa, tempb): the lowest free slot
// up to towercount, else slot towercount + 1, with level-1 stats. Returns the
// slot, or 0 without changing anything when all 100 slots hold towers.
int builttower(GameState& state, int temp, int tempa, int tempb);

// True when builttower would find a slot (the build command refuses before
// taking the price otherwise).
bool hasFreeTowerSlot(const GameState& state);

// Stat `w` (stats::) of tower slot `z` from its type and levels; levels of 0
// are raised to 1 in the table. Kind 4 is the tower value, also left in
// scratchvalue. A type, kind or level outside the tables answers 0 and leaves
// scratchvalue alone.
double returnstats(GameState& state, int z, int w);

// Price of raising stat `w` (1..3) of tower type `z` to level `t` (2..5);
// 0 for every other combination.
double upgradeprice(int z, int w, int t);

}  // namespace turvane
