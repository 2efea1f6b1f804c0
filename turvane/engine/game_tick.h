// The game tick: the heartbeat of a running game, fired by the game timer
// (180, 100, 40 or 10 ms by game speed; 600 ticks are a minute of game time).
// It releases the wave's monsters, walks them along the path, takes a life for
// each one that walks off the base, lets the player hear monsters on and
// beside the cursor tile, runs the towers and closes the wave with interest
// and score, ending the game in victory or defeat.
#pragma once

#include "common/blocking_wait.h"
#include "turvane/engine/end_of_game_report.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/tower_step.h"
#include "turvane/engine/wave_table.h"

namespace turvane {

class GameTick {
  public:
    GameTick(GameState& state, GameSounds& sounds, common::BlockingWait& wait,
             EndOfGameReport& report);

    // The game timer's event.
    void Timer2_Timer();

    const TowerStep& towerStep() const { return towerStep_; }

  private:
    // How close the nearest monster is to the middle of the cursor tile and of
    // its west and east neighbours, 0 (none, or at an edge) to 50 (midway).
    struct Closeness {
        double cursor = 0, west = 0, east = 0;
        bool none() const { return cursor == 0 && west == 0 && east == 0; }
    };
    enum class Walk { Going, Defeated };

    bool waveIsOver(double count) const;
    void release(const Wave& wave);
    Walk walkMonsters(Closeness& near);
    Walk walkOneTile(Monster& monster);
    void listen(const Monster& monster, Closeness& near) const;
    void hearMonsters(const Closeness& near);
    void waveEnd();
    void payInterestAndScore();
    void victory();
    void defeat();
    void silenceAllSlots();
    void saynumber(double n);

    GameState& state_;
    GameSounds& sounds_;
    common::BlockingWait& wait_;
    EndOfGameReport& report_;
    TowerStep towerStep_;
};

}  // namespace turvane
