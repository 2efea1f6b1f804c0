// Whether a map's path brings its monsters to the base: a path that loops,
// ends on a tile without a direction or starts on one would keep a wave
// walking for ever, so the map and slot readers refuse it.
#pragma once

#include "turvane/engine/game_state.h"

namespace turvane {

// Follows `dirs` from the start as a monster walks it (a cell outside the grid
// has no direction). True when the base is reached within width x height
// steps: a path that has not arrived by then repeats a tile or stands still.
bool pathReachesBase(const Grid<int>& dirs, int startx, int starty, int endx, int endy, int width,
                     int height);

}  // namespace turvane
