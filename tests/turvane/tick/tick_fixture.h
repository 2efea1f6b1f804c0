// A running game on a small fixture map with recorded sound, a real phrase
// queue and a virtual clock, for the game tick, tower and cursor tests.
//
//   column 1 2 3 4 5 6 7 8
//   row 1  # # # # # # # #      # edge, . land, > v path with its direction
//   row 2  # > > > v . . #      path start (2,2), base (7,4), which leads
//   row 3  # . . . v . . #      east onto the edge
//   row 4  # . . . > > > #
//   row 5  # # # # # # # #
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/turvane/support/turvane_fixture.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/game_tick.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/engine/tower_catalogue.h"

namespace turvane::testing {

using fixture::kSounds;
inline std::string snd(const std::string& file) {
    return kSounds + "/" + file;
}

class CountingReport : public EndOfGameReport {
  public:
    int calls = 0;
    long long* clock = nullptr;
    long long calledAt = -1;
    void howdIdo() override {
        ++calls;
        if (clock) calledAt = *clock;
    }
};

class TickFixture : public ::testing::Test,
                    protected fixture::VirtualClock,
                    protected fixture::GameCore {
  protected:
    TickFixture() : GameCore(scheduler) {
        device.clock = &loop.now;
        report.clock = &loop.now;
        layMap();
        GameState& s = state;
        s.map.tilemap(0, 0) = 0;
        s.game.difficulty = difficulties::kEasy;
        s.game.gamemode = modes::kTraditional;
        s.game.lives = 20;
        s.menu.menustate = menus::kBuild;
        // The cursor away from the path, so that no monster is heard unless a
        // test puts it there.
        s.cursor.cursorx = 7;
        s.cursor.cursory = 2;
    }

    void layMap() {
        MapState& map = state.map;
        map.mapwidth = 8;
        map.mapheight = 5;
        map.nomaploaded = 0;
        map.mapnumber = 1;
        for (int x = 1; x <= 8; ++x) {
            for (int y = 1; y <= 5; ++y) {
                const bool edge = x == 1 || x == 8 || y == 1 || y == 5;
                map.tilemap(x, y) = edge ? tiles::kEdge : tiles::kLand;
            }
        }
        const struct {
            int x, y, dir;
        } path[] = {{2, 2, dirs::kEast},  {3, 2, dirs::kEast},  {4, 2, dirs::kEast},
                    {5, 2, dirs::kSouth}, {5, 3, dirs::kSouth}, {5, 4, dirs::kEast},
                    {6, 4, dirs::kEast},  {7, 4, dirs::kEast}};
        for (const auto& p : path) {
            map.tilemap(p.x, p.y) = tiles::kPath;
            map.pathdir(p.x, p.y) = p.dir;
        }
        map.pathstartx = 2;
        map.pathstarty = 2;
        map.pathendx = 7;
        map.pathendy = 4;
    }

    // Starts the next wave as the wave start does.
    void startWave() {
        state.game.level += 1;
        state.game.waveclock = 1;
    }

    // A monster placed by hand in slot `slot` (monstercount grows to it).
    Monster& placeMonster(int slot, int x, int y, double progress = 0, double speed = 0,
                          double hp = 100, double distance = 0) {
        Monster& m = state.monsters[slot];
        m.monsterkind = monsters::kOgres;
        m.monsterx = x;
        m.monstery = y;
        m.monsterdir = state.map.pathdir(x, y);
        m.monsterprogress = progress;
        m.monsterhp = m.monstermaxhp = hp;
        m.monsterspeed = m.monsterbasespeed = speed;
        m.monsterdistance = distance;
        state.game.monstercount = std::max(state.game.monstercount, slot);
        return m;
    }

    // A tower built by the catalogue, then given the stats a test needs.
    Tower& placeTower(int type, int x, int y) {
        const int slot = builttower(state, type, x, y);
        EXPECT_NE(slot, 0);
        return state.towers[slot];
    }

    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) gameTick.Timer2_Timer();
    }

    // Whether any recorded call of the log contains `text`.
    static bool contains(const std::vector<std::string>& log, const std::string& text) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }

    CountingReport report;
    GameTick gameTick{state, sounds, wait, report};
};

}  // namespace turvane::testing
