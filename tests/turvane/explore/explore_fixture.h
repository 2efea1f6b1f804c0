// A game of Turvane as the exploring keys and the mouse see it: the game
// state on a small field, recorded sound, a real phrase queue on a virtual
// clock, a pointer that remembers where it was put, and a scratch program
// folder. queued() lists the phrase queue as "file ticks".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/blocking_wait.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "platform/api/platform.h"
#include "tests/common/fakes.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/shell/key_services.h"

namespace turvane::explore_test {

inline const std::string kSounds = "/game/sounds";

// Services the exploring keys never use.
class NoVoices : public platform::VoiceFactory {
  public:
    std::unique_ptr<platform::Voice> createVoice() override { throw platform::VoiceError("none"); }
};
class NoScreenReader : public platform::ScreenReader {
  public:
    void say(const std::string&, const std::string&, bool) override {}
    void silence() override {}
    bool ready() const override { return false; }
};
class NoKeys : public platform::KeySynth {
  public:
    bool sendChord(const std::initializer_list<int>&) override { return false; }
};
class NoInternet : public platform::Internet {
  public:
    std::string openUrl(const std::string& url) override { throw platform::NetError(url); }
    void ftpExecute(const platform::FtpAccount&, const std::string&) override {}
    bool stillExecuting() const override { return false; }
    int responseCode() const override { return 0; }
    std::string responseInfo() const override { return ""; }
};
class NoDialogs : public platform::Dialogs {
  public:
    void messageBox(const std::string&) override {}
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::optional<std::string> openFile(const std::string&) override { return std::nullopt; }
};
class FolderProcess : public platform::Process {
  public:
    std::string folder;
    bool previousInstance(const std::string&) override { return false; }
    std::string programFolder() const override { return folder; }
    std::vector<std::string> arguments() const override { return {}; }
    std::string commandLine() const override { return ""; }
    bool launch(const std::string&, const std::vector<std::string>&, const std::string&) override {
        return false;
    }
    bool setCurrentFolder(const std::string&) override { return false; }
};
class NoWindow : public platform::WindowServices {
  public:
    void setCaption(const std::string&) override {}
    std::string caption() const override { return ""; }
    bool isActive() const override { return true; }
    void minimize() override {}
};
class NoTopTen : public TopTenFetch {
  public:
    int grabhighscorelist(TopTenList&) override { return 0; }
};

class ExploreFixture : public ::testing::Test {
  protected:
    ExploreFixture() {
        loop.scheduler = &scheduler;
        process.folder = (std::filesystem::temp_directory_path() /
                          ("turvane-explore-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                             .string();
        std::filesystem::remove_all(process.folder);
        std::filesystem::create_directories(process.folder);
        state.cursor.screenwpx = 1024;
        state.cursor.screenhpx = 768;
        pointer.at = {512, 384};
    }
    ~ExploreFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(process.folder, ec);
    }

    // A game on a 7 by 6 field: edge around land, a path along row 3 from
    // (2,3) east to the base (6,3), water at (4,5); the menus closed.
    void setUpGame() {
        MapState& map = state.map;
        map.mapwidth = 7;
        map.mapheight = 6;
        map.nomaploaded = 0;
        map.tilemap(0, 0) = 0;
        for (int x = 1; x <= 7; ++x) {
            for (int y = 1; y <= 6; ++y) {
                const bool edge = x == 1 || x == 7 || y == 1 || y == 6;
                map.tilemap(x, y) = edge ? tiles::kEdge : tiles::kLand;
            }
        }
        for (int x = 2; x <= 6; ++x) {
            map.tilemap(x, 3) = tiles::kPath;
            map.pathdir(x, 3) = dirs::kEast;
        }
        map.pathdir(6, 3) = dirs::kNone;
        map.tilemap(4, 5) = tiles::kWater;
        map.pathstartx = 2, map.pathstarty = 3, map.pathendx = 6, map.pathendy = 3;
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

    // The queued phrases as "file ticks", files relative to the sounds folder.
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < phrases.size(); ++i) {
            std::string path = phrases[i].path;
            if (path.rfind(kSounds + "/", 0) == 0) path = path.substr(kSounds.size() + 1);
            out.push_back(path + " " + std::to_string(phrases[i].ticks));
        }
        return out;
    }

    std::string file(const std::string& name) const { return process.folder + "/" + name; }

    testing_fakes::FakeSoundDevice device;
    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    common::SoundSlots slots{device, kSoundSlotCount, turvaneSlotLevels()};
    common::PhraseQueue phrases{slots, slots::kPhrase, kSounds};
    common::BlockingWait wait{scheduler};
    GameSounds sounds{slots, phrases};
    GameState state;

    NoVoices voices;
    NoScreenReader screenReader;
    NoKeys keySynth;
    NoInternet internet;
    NoDialogs dialogs;
    testing_fakes::FakePointer pointer;
    FolderProcess process;
    NoWindow window;
    platform::Random random{1};
    platform::Platform platform{scheduler, device,  voices,  screenReader, keySynth, internet,
                                dialogs,   pointer, process, window,       random};
    platform::Timer gameTick{scheduler, [] {}, 100};
    TopTenList topTen;
    NoTopTen fetch;
    KeyServices services{state, sounds, wait, platform, &gameTick, topTen, fetch, "", nullptr};
};

}  // namespace turvane::explore_test
