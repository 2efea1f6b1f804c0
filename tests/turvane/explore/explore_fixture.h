// A game of Turvane as the exploring keys and the mouse see it: the game
// state on a small field, recorded sound, a real phrase queue on a virtual
// clock, a pointer that remembers where it was put, and a scratch program
// folder. queued() lists the phrase queue as "file ticks".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/api/platform.h"
#include "tests/turvane/support/turvane_fixture.h"
#include "turvane/engine/game_state.h"
#include "turvane/shell/key_services.h"

namespace turvane::explore_test {

using fixture::kSounds;

class NoTopTen : public TopTenFetch {
  public:
    int grabhighscorelist(TopTenList&) override { return 0; }
};

class ExploreFixture : public ::testing::Test,
                       protected fixture::VirtualClock,
                       protected fixture::GameCore,
                       protected fixture::StandInPlatform {
  protected:
    // No voices and no screen reader: the exploring keys never speak.
    ExploreFixture() : GameCore(scheduler), StandInPlatform(scheduler, device) {
        voices.fail = true;
        screenReader.isReady = false;
        process.folder = scratch.path;
        state.cursor.screenwpx = 1024;
        state.cursor.screenhpx = 768;
        pointer.at = {512, 384};
    }

    // A game on a 7 by 6 field: edge around land, a path along row 3 from
    // (2,3) east to the base (6,3), water at (4,5); the menus closed.
    void setUpGame() {
        fixture::laySmallField(state.map);
        state.map.pathdir(6, 3) = dirs::kNone;
        state.menu = MenuPosition{menus::kPlaying, 0};
        state.cursor.cursorx = 2;
        state.cursor.cursory = 2;
    }

    // A tower of `type` in `slot` on (x, y), at level 1 everywhere.
    void placeTower(int slot, int type, int x, int y) {
        Tower& t = state.towers[slot];
        t.towertype = type;
        t.towerx = x;
        t.towery = y;
        t.damagelevel = t.rangelevel = t.roflevel = 1;
        state.game.towercount = std::max(state.game.towercount, slot);
    }

    std::string file(const std::string& name) const { return process.folder + "/" + name; }

    fixture::ScratchFolder scratch{"turvane-explore"};
    platform::Timer gameTick{scheduler, [] {}, 100};
    TopTenList topTen;
    NoTopTen fetch;
    KeyServices services{state, sounds, wait, platform, &gameTick, topTen, fetch, "", nullptr};
};

}  // namespace turvane::explore_test
