// Shared pieces of the game-data tests: a scratch folder, a small game with a
// wave in progress, and the program services loadgame needs, on a virtual
// clock.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/blocking_wait.h"
#include "common/fakes.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/saved_games.h"

namespace turvane_test {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("turvane-data-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A 5 by 4 game in its third wave: a rifle, a sold slot, a frost tower, and
// two monsters (one dead) with fractional progress and hit points.
inline turvane::GameState waveInProgress() {
    using namespace turvane;
    GameState s;
    MapState& m = s.map;
    m.mapwidth = 5;
    m.mapheight = 4;
    m.tilemap(0, 0) = 0;
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 4; ++y)
            m.tilemap(x, y) = (x == 1 || x == 5 || y == 1 || y == 4) ? tiles::kEdge : tiles::kLand;
    m.tilemap(2, 2) = m.tilemap(3, 2) = m.tilemap(4, 2) = tiles::kPath;
    m.tilemap(2, 3) = tiles::kGrass;
    m.tilemap(4, 3) = tiles::kWater;
    m.pathdir(2, 2) = m.pathdir(3, 2) = dirs::kEast;
    m.pathdir(4, 2) = dirs::kNorth;
    m.pathstartx = 2, m.pathstarty = 2, m.pathendx = 4, m.pathendy = 2;
    m.mapnumber = 2;
    m.nomaploaded = 0;

    RunningGame& g = s.game;
    g.difficulty = difficulties::kMedium;
    g.gamemode = modes::kFourKings;
    g.level = 3;
    g.money = 123.5;
    g.lives = 14;
    g.score = 456;
    g.gameid = 4242;
    g.waveclock = 1.35;
    g.leaddistance = 137.5;
    g.leadx = 3, g.leady = 2;
    g.towercount = 3;
    g.monstercount = 2;
    s.menu.menustate = menus::kPlaying;

    s.towers[1] = {towers::kRifle, 2, 3, 3.5, 1, 2, 1, 1, 16, 1.4, 40, 7, 2};
    s.towers[2] = {towers::kFree, 3, 3, 0, 0, 1, 1, 1, 68, 1.4, 10, 4, 1};
    s.towers[3] = {towers::kFrost, 3, 1, 0, 0, 1, 3, 1, 40, 2.8, 12, 0, 0};
    s.monsters[1] = {monsters::kBoars, 3, 2, dirs::kEast, 37.5, 12.25, 96, 12, 50, 137.5};
    s.monsters[2] = {monsters::kBoars, 2, 2, dirs::kEast, 0, 0, 96, 50, 50, 20};
    return s;
}

// What loadgame needs, on a virtual clock; the phrase player runs every 100 ms.
struct LoadHarness {
    LoadHarness() {
        loop.scheduler = &scheduler;
        device.clock = &loop.now;
    }

    // Runs loadgame as a key handler would, at time 0, then the clock to `untilMs`.
    turvane::LoadResult load(turvane::GameState& state, int slot, const std::string& folder,
                             long long untilMs = 10000) {
        turvane::LoadResult result;
        result.status = turvane::LoadResult::Status::kDamaged;
        result.error = "not run";
        loop.events.emplace(loop.now,
                            [&] { result = turvane::loadgame(state, slot, services, folder); });
        loop.runUntil(untilMs);
        return result;
    }

    // Phrase files started on the phrase slot, as "TIME name".
    std::vector<std::string> phrasesStarted() const {
        std::vector<std::string> started;
        for (const std::string& entry : device.log) {
            const auto at = entry.find(" 5 load ");
            if (at == std::string::npos) continue;
            started.push_back(entry.substr(0, at) + " " +
                              entry.substr(entry.find_last_of('/') + 1));
        }
        return started;
    }

    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    testing_fakes::FakeSoundDevice device;
    testing_fakes::FakePointer pointer;
    common::SoundSlots slots{device, 13};
    common::PhraseQueue phrases{slots, 5, "/p/sounds"};
    common::BlockingWait wait{scheduler};
    platform::Timer timer1{scheduler, [this] { phrases.tick(); }, 100};
    int ticks = 0;
    platform::Timer gameTick{scheduler, [this] { ++ticks; }, 100};
    turvane::LoadServices services{phrases, wait, scheduler, pointer, &gameTick};
};

}  // namespace turvane_test
