// The launcher's engine on stand-ins: a virtual clock, the sim voice, screen
// reader, keystrokes and dialogs printing to one transcript, a window whose
// activity and minimising a test sets, sound buffers that load nothing, and
// preview players that only count position (printed as the scenario runner
// prints them). The program folder is a fresh temporary one.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/fakes.h"
#include "platform/api/platform.h"
#include "platform/core/textfile.h"
#include "platform/sim/preview_recorder.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_internet.h"
#include "platform/sim/sim_key_synth.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_reader_presence.h"
#include "platform/sim/sim_screen_reader.h"
#include "platform/sim/sim_voice.h"
#include "platform/sim/transcript.h"
#include "temp_folder.h"
#include "thezorvel/engine/launcher.h"

namespace zorvel_test {

// The window as the program sees it: caption (printed), active (or one of
// the program's own dialogs), minimised,
// and how often the program brought it back.
class FakeWindow final : public platform::WindowServices {
  public:
    explicit FakeWindow(platform::Transcript& transcript) : transcript_(transcript) {}
    void setCaption(const std::string& text) override {
        caption_ = text;
        transcript_.event("caption " + platform::Transcript::quote(text));
    }
    std::string caption() const override { return caption_; }
    bool isActive() const override { return active && !minimized && !ownDialog; }
    bool applicationActive() const override { return active && !minimized; }
    bool holdsKeyboardNow() const override {
        return !minimized && (pointerRoot || (applicationActive() && !keyboardGone));
    }
    void minimize() override {
        minimized = true;
        if (onMinimize) onMinimize();
    }
    void restore() override {
        minimized = false;
        active = true;
        ++restores;
    }
    bool isMinimized() const override { return minimized; }

    bool active = true;  // false: another application is active
    bool minimized = false;
    bool ownDialog = false;  // a dialog of the program's own is active
    // The X focus is at PointerRoot: keys reach the program, though Qt
    // counts it inactive.
    bool pointerRoot = false;
    bool keyboardGone = false;  // elsewhere already, before the window is told
    int restores = 0;
    std::function<void()> onMinimize;

  private:
    platform::Transcript& transcript_;
    std::string caption_;
};

// A preview that plays nothing: its position moves only when a test says so.
class FakePreview final : public platform::PreviewPlayer {
  public:
    void run() override { running = true; }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    void setVolume(int v) override {
        if (v < -10000 || v > 0) throw platform::SoundError("volume out of range");
        volume_ = v;
    }
    int volume() const override { return volume_; }
    void setBalance(int b) override {
        if (b < -10000 || b > 10000) throw platform::SoundError("balance out of range");
        balance_ = b;
    }
    int balance() const override { return balance_; }
    void setCurrentPosition(double s) override { position = std::min(s, length); }
    double currentPosition() const override { return position; }
    double stopTime() const override { return length; }
    void setRate(double r) override { rate_ = r; }
    double rate() const override { return rate_; }

    bool running = false;
    double position = 0;
    double length = 30;

  private:
    int volume_ = 0;
    int balance_ = 0;
    double rate_ = 1;
};

// Sound buffers that load nothing, and previews of any existing file but
// those a test calls unplayable (a file without MP3 audio).
class FakeDevice final : public testing_fakes::FakeSoundDevice {
  public:
    FakeDevice(platform::Transcript& transcript, std::string folder)
        : transcript_(transcript), folder_(std::move(folder)) {}

    std::unique_ptr<platform::PreviewPlayer> openPreview(const std::string& path,
                                                         int channel) override {
        if (!platform::fileExists(path) || unplayable.count(path)) {
            throw platform::SoundError(path + " holds no MP3 audio");
        }
        auto player = std::make_unique<FakePreview>();
        players.at(static_cast<std::size_t>(channel)) = player.get();
        return platform::recordPreview(std::move(player), transcript_, channel, folder_, path);
    }

    std::array<FakePreview*, 2> players{};
    std::set<std::string> unplayable;

  private:
    platform::Transcript& transcript_;
    std::string folder_;
};

class Canvas final : public thezorvel::TextCanvas {
  public:
    double drawingWidth() const override { return width; }
    void showLines(const std::vector<thezorvel::DrawnLine>& l) override { lines = l; }
    double width = 751;
    std::vector<thezorvel::DrawnLine> lines;
};

class ZorvelFixture : public ::testing::Test {
  protected:
    ZorvelFixture() {
        loop.scheduler = &scheduler;
        folder.write("sounds/menu/blank.mp3");
        folder.write("sounds/menu/enter.wav");
        folder.write("sounds/menu/shelf.wav");
    }

    // Runs the clock on by `ms`, firing timers and events on their due times.
    void wait(long long ms) { loop.runUntil(loop.now + ms); }
    void ticks(int n) { wait(static_cast<long long>(n) * thezorvel::kTickMs); }

    // The transcript since the last call, one event a line.
    std::vector<std::string> events() {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        out.str("");
        return lines;
    }
    // The events since the last call whose text contains `part`.
    std::vector<std::string> events(const std::string& part) {
        std::vector<std::string> matching;
        for (const std::string& line : events())
            if (line.find(part) != std::string::npos) matching.push_back(line);
        return matching;
    }

    std::string entryLines(const std::string& name, int shelf, const std::string& mp3,
                           int readname = 1, int playonce = 0) {
        return name + "\r\n/bin/" + name + "\r\n\r\n" + mp3 + "\r\n\r\n " + std::to_string(shelf) +
               " \r\n\r\n\r\n " + std::to_string(readname) + " \r\n " + std::to_string(playonce) +
               " \r\n";
    }

    TempFolder folder;
    testing_fakes::FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    std::ostringstream out;
    platform::Transcript transcript{[this] { return loop.now; }, out};
    FakeWindow window{transcript};
    FakeDevice sound{transcript, folder.path()};
    platform::SimVoiceFactory voices{transcript};
    platform::SimScreenReader screenReader{transcript};
    platform::SimKeySynth keys{transcript, window};
    platform::SimInternet internet{transcript, scheduler};
    platform::SimDialogs dialogs{transcript, folder.path()};
    testing_fakes::FakePointer pointer;
    platform::SimProcess process{transcript, folder.path(), {}};
    platform::Random random;
    platform::SimReaderPresence readerPresence;
    platform::Platform platform{scheduler, sound,   voices,  screenReader, keys,   internet,
                                dialogs,   pointer, process, window,       random, readerPresence};
    Canvas canvas;
    bool editorShown = false;
    thezorvel::Launcher launcher{platform, canvas, [this] { return editorShown; }};
};

}  // namespace zorvel_test
