// Velloq map layouts: a readable text form of a mission map (a character grid
// with a legend, the start tile, the characters and the switch-door links)
// that the map generator turns into the game's map file.
#pragma once

#include <stdexcept>
#include <string>

#include "velloq/engine/state.h"

namespace velloq::layout {

struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fills the map, characters, links and event slots of `into` from a layout
// text; throws LayoutError naming the line at the first mistake.
//
//   size <width> <height>
//   start <x> <y>
//   tile <char> <code> [room name]       one per grid character
//   grid                                 followed by <height> rows of <width> characters
//   character <x> <y> <facing> <goes-to x> <goes-to y> <kind>
//   link <switch x> <switch y> <door x> <door y>
//
// Characters are numbered in the order they are listed; facing is up, down,
// left or right. Blank lines and lines starting with # are ignored.
void parseLayout(const std::string& text, State& into);

}  // namespace velloq::layout
