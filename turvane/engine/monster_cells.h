// The wave's monsters grouped by the tile-sized cell their point lies in, so
// that a tower looks only at the monsters near it instead of the whole wave.
// Rebuilt once per tower step: monsters stand still while the towers act.
#pragma once

#include <array>

#include "turvane/engine/game_state.h"

namespace turvane {

// A point on the map in hundredths of a tile: tile (x, y) is (100x, 100y).
struct MapPoint {
    double x = 0, y = 0;
};

class MonsterCells {
  public:
    // Groups monster slots 1..monstercount by the cell of their point.
    void build(const std::array<MapPoint, kMaxMonsters + 1>& points, int monstercount);

    // Calls visit(slot) for every monster whose point may lie within `reach`
    // of `centre` along both axes (and for every monster outside the grid of
    // cells); the caller makes the exact test.
    template <typename Visit>
    void forEachNear(MapPoint centre, double reach, Visit&& visit) const {
        int x0, x1, y0, y1;
        if (window(centre.x, reach, x0, x1) && window(centre.y, reach, y0, y1)) {
            for (int cx = x0; cx <= x1; ++cx) {
                for (int cy = y0; cy <= y1; ++cy) {
                    const int cell = cx * kCells + cy;
                    for (int i = start_[cell]; i < start_[cell + 1]; ++i) visit(slots_[i]);
                }
            }
        }
        for (int i = 0; i < strayCount_; ++i) visit(strays_[i]);
    }

  private:
    // Cells cover -100 .. 2300 hundredths on each axis: the grids and a tile
    // beyond them on every side.
    static constexpr int kCells = 24;
    static constexpr double kOrigin = -100;

    static int cellOf(double v);  // -1 outside the cells
    static bool window(double centre, double reach, int& first, int& last);

    std::array<int, kCells * kCells + 1> start_{};
    std::array<int, kMaxMonsters> slots_{};
    std::array<int, kMaxMonsters> strays_{};
    int strayCount_ = 0;
};

}  // namespace turvane
