// Training state: the ten training paths read from waypoints.txt and the
// beacon that walks them. Index 0 of paths and points holds nothing.
#pragma once

#include <array>
#include <string>

#include "ombrisa/engine/spells.h"

namespace ombrisa {

struct TrainingPaths {
    static constexpr int kMaxPoints = 200;
    std::array<std::string, kSpellCount + 1> mapname;
    std::array<int, kSpellCount + 1> mapcount{};
    std::array<std::array<double, kMaxPoints + 1>, kSpellCount + 1> mapx{};
    std::array<std::array<double, kMaxPoints + 1>, kSpellCount + 1> mapy{};
};

struct TrainingState {
    int mapnum = 0;        // the path trained, 1 to 10; 0 while a level is played
    int beaconmode = 0;    // 1 while beacon training is on
    int soundmapmode = 0;  // 1 while sound-map mode is on
    double beaconx = 0, beacony = 0;
    double targetx = 0, targety = 0;
    int waypoint = 0;
    double beaconspeed = 0;  // distance a tick: 2 walking, 0 halted
};

}  // namespace ombrisa
