// The towers' part of a game tick: each tower aims at the living monster in
// range that has walked farthest, counts its cooldown down and, when ready,
// fires a shot heard from its place relative to the listener, then deals its
// effect; kills pay the wave's bounty and score.
#pragma once

#include <array>

#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/monster_cells.h"

namespace turvane {

// Where a monster stands: its tile moved by its progress in its direction.
MapPoint monsterPoint(const Monster& monster);
// Whole hundredths of a tile between two points.
double tileDistance(MapPoint a, MapPoint b);
// Whether the distance between two points, plus `extra`, is at most `reach`.
bool withinReach(MapPoint a, MapPoint b, double reach, double extra);

class TowerStep {
  public:
    TowerStep(GameState& state, GameSounds& sounds) : state_(state), sounds_(sounds) {}

    // Runs every tower once; `bounty` is what a kill of this wave pays.
    void run(double bounty);

    // Plays the shot of the tower in slot z on the next shot slot, with
    // volume temp and pan temp2.
    void firetower(int z, double temp, double temp2);

    // The shot slot used last: 7 until the first shot, then 8 to 12 in turn.
    int soundslot() const { return soundslot_; }

  private:
    void stepTower(int z, double bounty);
    int chooseTarget(int z) const;
    void shotSound(int z);
    MapPoint listener() const;
    void applyEffect(int z, int target, double bounty);
    void hit(int z, int m, double bounty);
    void kill(int z, int m, double bounty);
    bool inRange(int z, int m, double extra) const;

    GameState& state_;
    GameSounds& sounds_;
    int soundslot_ = 7;
    std::array<MapPoint, kMaxMonsters + 1> points_{};  // where each monster stands this tick
    MonsterCells cells_;
};

}  // namespace turvane
