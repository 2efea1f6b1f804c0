// Velloq's window on simulated services in a folder of its own, for tests
// that look at what start-up leaves behind: the transcript of what the player
// heard and saw, and the files in the program folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_internet.h"
#include "platform/sim/sim_key_synth.h"
#include "platform/sim/sim_pointer.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_reader_presence.h"
#include "platform/sim/sim_screen_reader.h"
#include "platform/sim/sim_voice.h"
#include "platform/sim/sim_window_services.h"
#include "tests/common/fakes.h"
#include "tests/platform/qt_app.h"
#include "velloq/program/velloq_window.h"

namespace velloq::test {

// The sim process, with another copy running when the test says so.
class TestProcess final : public platform::Process {
  public:
    TestProcess(platform::Transcript& transcript, const std::string& folder)
        : sim_(transcript, folder, {}) {}
    // Read at the moment previousInstance is called, so a test has to set it before start() for
    // start-up to find another copy.
    bool anotherCopy = false;

    // The name asked about is ignored: whatever it is, the answer is the flag.
    bool previousInstance(const std::string&) override { return anotherCopy; }
    std::string programFolder() const override { return sim_.programFolder(); }
    std::vector<std::string> arguments() const override { return {}; }
    std::string commandLine() const override { return {}; }
    bool launch(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingFolder) override {
        return sim_.launch(program, args, workingFolder);
    }
    bool setCurrentFolder(const std::string& folder) override {
        return sim_.setCurrentFolder(folder);
    }

  private:
    platform::SimProcess sim_;
};

// Members are built in the order they are declared and destroyed in reverse, so a service has to
// stand below whatever it is given. The Qt base comes before them all and outlives them.
class VelloqRun : platform::test::WithQtApp {
  public:
    // The name is part of the folder's path, so two runs alive at once under the same name would
    // empty each other's folder.
    explicit VelloqRun(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("velloq_run_" + name)) {
        // An aborted run may have left files behind. Dialogs and process were given this path
        // already, since members are built before this body runs.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // About eleven and a half days on the loop's clock, so the end lies far beyond a few key
        // presses and their waits.
        loop.setEndMs(1'000'000'000);
    }
    ~VelloqRun() {
        // Desktop and window were handed raw pointers to the program, so both let go of it before
        // it is destroyed. The folder is removed after that.
        desktop.setWindow(nullptr);
        window.attach(nullptr);
        program.reset();
        std::filesystem::remove_all(folder_);
    }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        // Binary mode keeps line endings as given. The temporary stream closes at the end of the
        // statement, so the file is complete when put() returns.
        std::ofstream(file(name), std::ios::binary) << text;
    }
    // A missing file reads as an empty string, the same as an empty one.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Load, then the window is shown and activated; true when the program
    // is still running afterwards.
    bool start() {
        program = std::make_unique<VelloqWindow>(platform);
        window.attach(program.get());
        desktop.setWindow(program.get());
        try {
            desktop.start();
        } catch (const platform::ProgramEnded&) {
        }
        return !scheduler.ended();
    }

    // A key pressed and released; false when the program ended meanwhile.
    bool key(int code, int shift = 0) {
        // If keyDown ends the program, the exception skips both keyUp and the wait below, and the
        // scheduler alone tells the result.
        try {
            desktop.keyDown(code, shift);
            desktop.keyUp(code, shift);
            // Let a wait in the handler run out.
            while (!scheduler.ended() && scheduler.nextDueMs() >= 0) scheduler.waitForEvents();
        } catch (const platform::ProgramEnded&) {
        }
        return !scheduler.ended();
    }

    std::string transcript() const { return out.str(); }

  private:
    // Declared ahead of the services because dialogs and process take its path while they are
    // being built.
    std::filesystem::path folder_;

  public:
    platform::SimEventLoop loop;
    platform::Scheduler scheduler{loop};
    std::ostringstream out;
    // The clock is asked through the lambda when a time is needed, not once at construction.
    platform::Transcript transcriptOut{[this] { return loop.nowMs(); }, out};
    testing_fakes::FakeSoundDevice sound;
    platform::SimDesktop desktop{loop};
    platform::SimVoiceFactory voices{transcriptOut};
    platform::SimScreenReader screenReader{transcriptOut};
    platform::SimWindowServices window{transcriptOut, desktop};
    platform::SimKeySynth keys{transcriptOut, window};
    platform::SimInternet internet{transcriptOut, scheduler};
    platform::SimDialogs dialogs{transcriptOut, folder_.string()};
    platform::SimPointer pointer{transcriptOut, desktop};
    TestProcess process{transcriptOut, folder_.string()};
    platform::Random random;
    platform::SimReaderPresence readerPresence;
    platform::Platform platform{scheduler, sound,   voices,  screenReader, keys,   internet,
                                dialogs,   pointer, process, window,       random, readerPresence};
    // Null until start(). Being last, it would also be destroyed ahead of the platform it was
    // built on.
    std::unique_ptr<VelloqWindow> program;
};

}  // namespace velloq::test
