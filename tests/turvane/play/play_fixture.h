// A game of Turvane as the key handler's menu and play blocks see it: the
// game state, recorded sound, a real phrase queue, a virtual clock, stand-ins
// for the platform services the blocks call, and a scratch folder for slot
// and map files. press() runs a key through the parts of the key handler
// that the blocks sit in: Tab and Shift+Tab, the menus, the menu gate, then
// the tower and wave blocks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/api/platform.h"
#include "tests/turvane/support/turvane_fixture.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/tower_catalogue.h"
#include "turvane/shell/key_services.h"
#include "turvane/shell/menu_blocks.h"
#include "turvane/shell/tower_building.h"
#include "turvane/shell/wave_start.h"

namespace turvane::play_test {

using fixture::kSounds;

// A top-10 fetch that answers as a test sets it.
class FakeTopTenFetch : public TopTenFetch {
  public:
    int ok = 0;
    std::vector<std::string> asked;
    int grabhighscorelist(TopTenList& list) override {
        asked.push_back(list.hsfile);
        if (ok) {
            list.hsnames[1] = "Ann";
            list.hsscores[1] = 2500;
            list.hsnames[2] = "Bo";
            list.hsscores[2] = 1200;
        }
        return ok;
    }
};

class PlayFixture : public ::testing::Test,
                    protected fixture::VirtualClock,
                    protected fixture::GameCore,
                    protected fixture::StandInPlatform {
  protected:
    PlayFixture() : GameCore(scheduler), StandInPlatform(scheduler, device) {
        services.folder = folder;
        services.redraw = [this] { ++redraws; };
    }

    // A game in progress on a 7 by 6 field: edge around land, a path along
    // row 3 from (2,3) east to the base (6,3), water at (4,5).
    void setUpGame(int gamemode = modes::kTraditional, int difficulty = difficulties::kEasy,
                   double money = 145) {
        fixture::laySmallField(state.map);
        state.map.mapnumber = 1;
        state.map.tilemap(3, 4) = tiles::kGrass;
        state.game.gamemode = gamemode;
        state.game.difficulty = difficulty;
        state.game.money = money;
        state.game.lives = 20;
        state.game.gameid = 77;
        state.menu.menustate = menus::kBuild;
        state.menu.menuitem = 0;
        moveTo(2, 2);
    }

    // The cursor on a tile, as the arrow keys leave it.
    void moveTo(int x, int y) {
        state.cursor.cursorx = x;
        state.cursor.cursory = y;
        state.cursor.selectedtower = 0;
        state.menu.menustate = menus::kBuild;
        for (int slot = 1; slot <= state.game.towercount; ++slot) {
            const Tower& t = state.towers[slot];
            if (t.towertype != 0 && t.towerx == x && t.towery == y) {
                state.cursor.selectedtower = slot;
                state.menu.menustate = menus::kTower;
                state.menu.menuitem = 0;
            }
        }
    }

    // A key through Tab, Shift+Tab, the menu blocks, the menu gate and the
    // play blocks; returns the key code as the blocks left it.
    int press(int KeyCode, int Shift = 0) {
        MenuPosition& menu = state.menu;
        if (KeyCode == keys::kTab && (Shift == 0 || Shift == 1)) {
            if (menu.menustate == menus::kTower) {
                menu.menustate = menus::kUpgrade;
                menu.menuitem = 0;
            }
            menu.menuitem += Shift == 0 ? 1 : -1;
            if (menu.menuitem == 0) menu.menuitem = -1;
        }
        if (saveMenu(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        if (loadMenu(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        if (mapMenu(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        if (gameModeMenu(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        if (topTenMenu(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        if (difficultyMenu(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        if (menu.menustate >= menus::kMain) return KeyCode;
        if (towerBlocks(services, KeyCode) == KeyFlow::EndPress) return KeyCode;
        waveBlocks(services, KeyCode);
        return KeyCode;
    }

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    bool fileExists(const std::string& name) const {
        return std::filesystem::exists(folder + "/" + name);
    }

    platform::Timer gameTick{scheduler, [] {}, 100};
    TopTenList topTen;
    FakeTopTenFetch fetch;
    fixture::ScratchFolder scratch{"turvane-play"};
    std::string folder = scratch.path;
    int redraws = 0;
    KeyServices services{state, sounds, wait, platform, &gameTick, topTen, fetch, "", nullptr};
};

}  // namespace turvane::play_test
