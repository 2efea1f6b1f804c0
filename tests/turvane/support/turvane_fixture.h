// What the Turvane test fixtures share: a virtual clock, the game's sound on
// a recording device with a real phrase queue, stand-ins for the platform
// services, a scratch folder per test, and the small field most key tests
// play on. Each fixture adds what its own tests need.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/blocking_wait.h"
#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "platform/api/platform.h"
#include "platform/sim/sim_reader_presence.h"
#include "tests/common/fakes.h"
#include "turvane/engine/game_sounds.h"
#include "turvane/engine/game_state.h"
#include "turvane/engine/sound_roles.h"

namespace turvane::fixture {

inline const std::string kSounds = "/game/sounds";

// The fake event loop driving a scheduler, so tests step time themselves.
struct VirtualClock {
    VirtualClock() { loop.scheduler = &scheduler; }
    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
};

// The game state and its sound: recorded sound calls, Turvane's slots and a
// real phrase queue, with the blocking wait on the scheduler given.
struct GameCore {
    explicit GameCore(platform::Scheduler& scheduler) : wait{scheduler} {}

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

    testing_fakes::FakeSoundDevice device;
    common::SoundSlots slots{device, kSoundSlotCount, turvaneSlotLevels()};
    common::PhraseQueue phrases{slots, slots::kPhrase, kSounds};
    common::BlockingWait wait;
    GameSounds sounds{slots, phrases};
    GameState state;
};

using testing_fakes::RecordingVoices;

// Message boxes logged; input boxes cancelled.
class LoggingDialogs : public platform::Dialogs {
  public:
    std::vector<std::string> messages;
    void messageBox(const std::string& text) override { messages.push_back(text); }
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return "";
    }
    std::optional<std::string> openFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

// What was said through the screen reader, as "engine text"; `isReady`
// stands for a screen reader running or not.
class LoggingScreenReader : public platform::ScreenReader {
  public:
    std::vector<std::string> said;
    bool isReady = true;
    void say(const std::string& engine, const std::string& text, bool) override {
        said.push_back(engine + " " + text);
    }
    void silence() override {}
    bool ready() const override { return isReady; }
};

// Services the tests never use; the process reports `folder` as the program
// folder.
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
using testing_fakes::FolderProcess;
class UnusedWindow : public platform::WindowServices {
  public:
    void setCaption(const std::string&) override {}
    std::string caption() const override { return ""; }
    bool isActive() const override { return true; }
    void minimize() override {}
};

// The platform aggregate on the stand-ins above, the clock and the sound
// device given.
struct StandInPlatform {
    StandInPlatform(platform::Scheduler& scheduler, platform::SoundDevice& device)
        : platform{scheduler, device,  voices,  screenReader, keySynth, internet,
                   dialogs,   pointer, process, window,       random,   readerPresence} {}

    RecordingVoices voices;
    LoggingScreenReader screenReader;
    UnusedKeys keySynth;
    UnusedInternet internet;
    LoggingDialogs dialogs;
    testing_fakes::FakePointer pointer;
    FolderProcess process;
    UnusedWindow window;
    platform::Random random{1};
    platform::SimReaderPresence readerPresence;
    platform::Platform platform;
};

// A fresh folder under the temporary folder, named after the running test
// so that parallel test processes never share one; removed afterwards.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& prefix)
        : path((std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string path;
};

// A 7 by 6 field: edge around land, a path along row 3 from (2,3) east to
// the base (6,3), water at (4,5).
inline void laySmallField(MapState& map) {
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
    map.tilemap(4, 5) = tiles::kWater;
    map.pathstartx = 2, map.pathstarty = 3, map.pathendx = 6, map.pathendy = 3;
}

}  // namespace turvane::fixture
