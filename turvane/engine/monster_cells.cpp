/*
 * Files monster slots by cell with a counting sort: build packs them cell after cell into one
 * array, and start_ marks where each cell begins. Points outside the grid go to a separate stray
 * list. cellOf and window use the same origin and cell size, so the range forEachNear asks for
 * matches the filing.
 */
#include "turvane/engine/monster_cells.h"

#include <algorithm>
#include <cmath>

namespace turvane {

int MonsterCells::cellOf(double v) {
    const double cell = std::floor((v - kOrigin) / 100);
    // Also false for a point that is not a number.
    if (!(cell >= 0 && cell < kCells)) return -1;
    return static_cast<int>(cell);
}

bool MonsterCells::window(double centre, double reach, int& first, int& last) {
    // The margin matches the callers' exact test, which rounds distances down.
    const double low = std::floor((centre - reach - 2 - kOrigin) / 100);
    const double high = std::floor((centre + reach + 2 - kOrigin) / 100);
    // A bound that is not a number fails the first test, so such a query covers no cells.
    if (!(low <= high) || high < 0 || low >= kCells) return false;
    first = static_cast<int>(std::max(low, 0.0));
    last = static_cast<int>(std::min(high, kCells - 1.0));
    return true;
}

void MonsterCells::build(const std::array<MapPoint, kMaxMonsters + 1>& points, int monstercount) {
    std::array<int, kMaxMonsters + 1> cellOfSlot{};
    start_.fill(0);
    strayCount_ = 0;
    for (int m = 1; m <= monstercount; ++m) {
        const int cx = cellOf(points[m].x);
        const int cy = cellOf(points[m].y);
        cellOfSlot[m] = cx < 0 || cy < 0 ? -1 : cx * kCells + cy;
        if (cellOfSlot[m] < 0) {
            strays_[strayCount_++] = m;
        } else {
            // Counts go one place up, so that after the running sum start_[cell] is the cell's
            // first index and start_[cell + 1] its end.
            ++start_[cellOfSlot[m] + 1];
        }
    }
    for (int cell = 0; cell < kCells * kCells; ++cell) start_[cell + 1] += start_[cell];
    std::array<int, kCells * kCells> next{};
    std::copy(start_.begin(), start_.end() - 1, next.begin());
    for (int m = 1; m <= monstercount; ++m) {
        if (cellOfSlot[m] >= 0) slots_[next[cellOfSlot[m]]++] = m;
    }
}

}  // namespace turvane
