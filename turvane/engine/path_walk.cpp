/*
 * Steps from tile to tile along the stored directions, with a step limit so that a loop cannot
 * hold it.
 */
#include "turvane/engine/path_walk.h"

namespace turvane {

bool pathReachesBase(const Grid<int>& dirs, int startx, int starty, int endx, int endy, int width,
                     int height) {
    int x = startx;
    int y = starty;
    const int steps = width * height;
    for (int step = 0; step < steps; ++step) {
        if (x == endx && y == endy) return true;
        const int dir = dirs.valueOr(x, y, dirs::kNone);
        if (dir == dirs::kNone) return false;
        x += dirs::dx(dir);
        y += dirs::dy(dir);
    }
    // The loop tests before it moves, so an arrival on the last step shows only here.
    return x == endx && y == endy;
}

}  // namespace turvane
