// Start-up failures the scenario runner cannot bring about: a sound output
// that cannot be opened, a failure caught by the start-up error trap, and a
// settings file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_internet.h"
#include "platform/sim/sim_key_synth.h"
#include "platform/sim/sim_pointer.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_screen_reader.h"
#include "platform/sim/sim_voice.h"
#include "platform/sim/sim_window_services.h"
#include "platform/sim/transcript.h"
#include "tests/common/fakes.h"
#include "turvane/shell/startup.h"

namespace turvane {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Every file loads, except into `failingSlot`; the output opens unless
// `outputError` says why not.
class TestDevice final : public testing_fakes::SilentSoundDevice {
  public:
    std::string outputError;
    int failingSlot = -1;

    std::unique_ptr<SoundBuffer> createBufferFromFile(const std::string& path, int slot) override {
        if (slot == failingSlot) throw SoundError("cannot load sound file '" + path + "': damaged");
        return SilentSoundDevice::createBufferFromFile(path, slot);
    }
    void checkOutput() const override {
        if (!outputError.empty()) throw SoundError(outputError);
    }
};

class StartupFailure : public ::testing::Test {
  protected:
    StartupFailure()
        : folder_(fs::temp_directory_path() /
                  ("turvane-startup-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        loop_.setEndMs(60000);
    }
    ~StartupFailure() override { fs::remove_all(folder_); }

    // Runs the load handler; true when it ended the program.
    bool load() {
        Shell shell(platform_);
        scheduler_.runHandler([&] { Form_Load(shell); });
        return scheduler_.ended();
    }
    std::string log() const {
        std::ostringstream text;
        text << std::ifstream(folder_ / "instancelog.txt", std::ios::binary).rdbuf();
        return text.str();
    }
    std::string folder() const { return folder_.string(); }

    TestDevice device_;
    std::ostringstream transcript_;

  private:
    fs::path folder_;
    SimEventLoop loop_;
    Scheduler scheduler_{loop_};
    Transcript transcriptOut_{[this] { return loop_.nowMs(); }, transcript_};
    SimDesktop desktop_{loop_};
    SimVoiceFactory voices_{transcriptOut_};
    SimScreenReader screenReader_{transcriptOut_};
    SimWindowServices window_{transcriptOut_, desktop_};
    SimKeySynth keys_{transcriptOut_, window_};
    SimInternet internet_{transcriptOut_, scheduler_};
    SimDialogs dialogs_{transcriptOut_, folder_.string()};
    SimPointer pointer_{transcriptOut_, desktop_};
    SimProcess process_{transcriptOut_, folder_.string(), {}};
    Random random_;
    Platform platform_{scheduler_, device_,  voices_,  screenReader_, keys_,  internet_,
                       dialogs_,   pointer_, process_, window_,       random_};
};

TEST_F(StartupFailure, NoSoundOutputIsLoggedAndShownAndEndsTheProgram) {
    device_.outputError = "no audio device";
    EXPECT_TRUE(load());
    EXPECT_EQ(log(),
              "0.93\r\nFirst sounds in list\r\nCreating Dx\r\n"
              "Unable to start DirectSound. Check to see that your sound card is properly "
              "installed   no audio device\r\n");
    EXPECT_EQ(transcript_.str(),
              "200 msgbox \"Unable to start DirectSound. Check to see that your sound card is "
              "properly installed\"\n");
}

TEST_F(StartupFailure, TheTrapLogsErrorAndTheFailureAndEndsWithoutAMessage) {
    device_.failingSlot = 5;  // the blank phrase sound
    EXPECT_TRUE(load());
    const std::string blank = folder() + "/sounds/blank.wav";
    EXPECT_TRUE(
        log().ends_with("Loading wave\r\n...done.\r\nManual sound set\r\nError\r\n"
                        "cannot load sound file '" +
                        blank + "': damaged\r\n"))
        << log();
    EXPECT_EQ(transcript_.str().find("msgbox"), std::string::npos);
}

TEST_F(StartupFailure, ASettingsFileThatCannotBeReadIsShownAndTheStartGoesOn) {
    fs::create_directories(fs::path(folder()) / "settings.ini" / "entry");
    EXPECT_FALSE(load());
    const std::string shown =
        "settings.ini could not be read: it is a folder. It is left as it is.";
    EXPECT_NE(transcript_.str().find("msgbox \"" + shown + "\""), std::string::npos)
        << transcript_.str();
    EXPECT_NE(log().find(shown + "\r\n"), std::string::npos) << log();
}

}  // namespace
}  // namespace turvane
