// A game of Turvane as the key handler's menu and play blocks see it: the
// game state, recorded sound, a real phrase queue, a virtual clock, stand-ins
// for the platform services the blocks call, and a scratch folder for slot
// and map files. press() runs a key through the parts of the key handler
// that the blocks sit in: Tab and Shift+Tab, the menus, the menu gate, then
// the tower and wave blocks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/blocking_wait.h"
#include "common/fakes.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "platform/api/platform.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/engine/tower_catalogue.h"
#include "turvane/shell/key_services.h"
#include "turvane/shell/menu_blocks.h"
#include "turvane/shell/tower_building.h"
#include "turvane/shell/wave_start.h"

namespace turvane::play_test {

inline const std::string kSounds = "/game/sounds";

// Every voice made, and what each was set to and said.
class FakeVoices : public platform::VoiceFactory {
  public:
    std::vector<std::string> log;
    bool fail = false;
    std::unique_ptr<platform::Voice> createVoice() override {
        if (fail) throw platform::VoiceError("no voice");
        log.push_back("new voice");
        return std::make_unique<FakeVoice>(log);
    }

  private:
    class FakeVoice : public platform::Voice {
      public:
        explicit FakeVoice(std::vector<std::string>& log) : log_(log) {}
        void speak(const std::string& text, int flags) override {
            log_.push_back("speak \"" + text + "\" flags " + std::to_string(flags));
        }
        void setRate(int rate) override {
            rate_ = rate;
            log_.push_back("rate " + std::to_string(rate));
        }
        int rate() const override { return rate_; }
        void setVolume(int volume) override {
            volume_ = volume;
            log_.push_back("volume " + std::to_string(volume));
        }
        int volume() const override { return volume_; }
        bool isSpeaking() const override { return false; }

      private:
        std::vector<std::string>& log_;
        int rate_ = 0, volume_ = 100;
    };
};

class FakeDialogs : public platform::Dialogs {
  public:
    std::vector<std::string> messages;
    void messageBox(const std::string& text) override { messages.push_back(text); }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::optional<std::string> openFile(const std::string&) override { return std::nullopt; }
};

class FakeScreenReader : public platform::ScreenReader {
  public:
    std::vector<std::string> said;
    void say(const std::string& engine, const std::string& text, bool) override {
        said.push_back(engine + " " + text);
    }
    void silence() override {}
    bool ready() const override { return true; }
};

// Services the blocks never use.
class UnusedKeys : public platform::KeySynth {
  public:
    bool sendChord(const std::initializer_list<int>&) override { return false; }
};
class UnusedInternet : public platform::Internet {
  public:
    std::string openUrl(const std::string& url) override { throw platform::NetError(url); }
    void ftpExecute(const platform::FtpAccount&, const std::string&) override {}
    bool stillExecuting() const override { return false; }
    int responseCode() const override { return 0; }
    std::string responseInfo() const override { return ""; }
};
class UnusedProcess : public platform::Process {
  public:
    bool previousInstance(const std::string&) override { return false; }
    std::string programFolder() const override { return "/game"; }
    std::vector<std::string> arguments() const override { return {}; }
    std::string commandLine() const override { return ""; }
    bool launch(const std::string&, const std::vector<std::string>&, const std::string&) override {
        return false;
    }
    bool setCurrentFolder(const std::string&) override { return false; }
};
class UnusedWindow : public platform::WindowServices {
  public:
    void setCaption(const std::string&) override {}
    std::string caption() const override { return ""; }
    bool isActive() const override { return true; }
    void minimize() override {}
};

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

class PlayFixture : public ::testing::Test {
  protected:
    PlayFixture() {
        loop.scheduler = &scheduler;
        folder = (std::filesystem::temp_directory_path() /
                  ("turvane-play-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                     .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        services.folder = folder;
        services.redraw = [this] { ++redraws; };
    }
    ~PlayFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A game in progress on a 7 by 6 field: edge around land, a path along
    // row 3 from (2,3) east to the base (6,3), water at (4,5).
    void setUpGame(int gamemode = modes::kTraditional, int difficulty = difficulties::kEasy,
                   double money = 145) {
        MapState& map = state.map;
        map.mapwidth = 7;
        map.mapheight = 6;
        map.nomaploaded = 0;
        map.mapnumber = 1;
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
        map.tilemap(4, 5) = tiles::kWater;
        map.tilemap(3, 4) = tiles::kGrass;
        map.pathstartx = 2, map.pathstarty = 3, map.pathendx = 6, map.pathendy = 3;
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

    // Sound calls recorded since the last call, the sounds folder left out.
    std::vector<std::string> soundLog() {
        std::vector<std::string> out;
        for (std::string entry : device.log) {
            const auto at = entry.find(kSounds + "/");
            if (at != std::string::npos) entry.erase(at, kSounds.size() + 1);
            out.push_back(entry);
        }
        device.log.clear();
        return out;
    }

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    bool fileExists(const std::string& name) const {
        return std::filesystem::exists(folder + "/" + name);
    }

    testing_fakes::FakeSoundDevice device;
    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    common::SoundSlots slots{device, kSoundSlotCount, turvaneSlotLevels()};
    common::PhraseQueue phrases{slots, slots::kPhrase, kSounds};
    common::BlockingWait wait{scheduler};
    GameSounds sounds{slots, phrases};
    GameState state;

    FakeVoices voices;
    FakeScreenReader screenReader;
    UnusedKeys keySynth;
    UnusedInternet internet;
    FakeDialogs dialogs;
    testing_fakes::FakePointer pointer;
    UnusedProcess process;
    UnusedWindow window;
    platform::Random random{1};
    platform::Platform platform{scheduler, device,  voices,  screenReader, keySynth, internet,
                                dialogs,   pointer, process, window,       random};
    platform::Timer gameTick{scheduler, [] {}, 100};
    TopTenList topTen;
    FakeTopTenFetch fetch;
    std::string folder;
    int redraws = 0;
    KeyServices services{state, sounds, wait, platform, &gameTick, topTen, fetch, "", nullptr};
};

}  // namespace turvane::play_test
