// The flood fill that measures the room the current self stands in and lists
// the doors, computers and switches on its edge.
#pragma once

#include <string>

#include "velloq/engine/state.h"

namespace velloq {

struct RoomExtent {
    int size = 1;          // tiles of the room, the starting tile included
    std::string features;  // "Open door at C-3.  " and the like, in order of discovery
};

// Marks `floodmark` over the map from (cx, cy): 1 for the room's tiles, 2 for
// the features found beside them. The features are listed in the order of
// repeated passes over the map, columns outer and rows inner, in which a tile
// marked during a pass spreads in that same pass when the scan has yet to
// reach it and in the next pass otherwise.
RoomExtent fillRoom(MapGrid& m, int cx, int cy, const std::string& room);

}  // namespace velloq
