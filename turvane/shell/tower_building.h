// The player's control over towers: the build menu on an empty land tile
// (the six tower types, previewed and bought under the game mode's rules),
// the upgrade menu of the selected tower (its three stats, previewed and
// bought a level at a time), and selling the selected tower with Backspace.
#pragma once

#include <string_view>

#include "turvane/shell/key_services.h"

namespace turvane {

// What building a tower of type 1..6 costs; 0 for any other type.
double buildPrice(int type);

// The phrase with which the game mode refuses a tower of `type` among the
// standing towers ("4towerlimit.wav", "towerscantmatch.wav",
// "towersmustmatch.wav"), or an empty view when the mode allows it.
std::string_view buildRuleRefusal(const GameState& state, int type);

// The upgrade and build menus (while menuitem is not 0) and then the sale.
KeyFlow towerBlocks(KeyServices& services, int KeyCode);

// The parts of towerBlocks, in the order it runs them.
KeyFlow towerMenuBlock(KeyServices& services, int KeyCode);
KeyFlow saleBlock(KeyServices& services, int KeyCode);

}  // namespace turvane
