// What the wave of a level consists of: twenty fixed levels scaled by
// difficulty for the ordinary game modes, endless undead waves from formulas
// in the apocalypse mode.
#pragma once

#include "turvane/engine/game_state.h"

namespace turvane {

struct Wave {
    double count = 0;   // temp1: monsters in the wave, at most 500
    double kind = 0;    // temp2: monster kind 1..9
    double hp = 0;      // temp3: hit points of each at release
    double speed = 0;   // temp4: tiles per minute of game time
    double bounty = 0;  // temp5: money per kill
    double rate = 0;    // temp6: added to waveclock every tick
    bool operator==(const Wave&) const = default;
};

// The wave of `level` in the given game mode and difficulty; all zeros for a
// level without a wave (0, or above 20 outside the apocalypse mode).
Wave whatsnext(int level, int gamemode, int difficulty);

inline Wave whatsnext(int level, const RunningGame& game) {
    return whatsnext(level, game.gamemode, game.difficulty);
}

inline constexpr int kLastLevel = 20;

}  // namespace turvane
