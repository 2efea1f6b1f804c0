// Start-up failures the scenario runner cannot bring about: a sound output
// that cannot be opened, a failure caught by the start-up error trap, and a
// settings file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/common/fakes.h"
#include "tests/turvane/support/sim_services.h"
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
    // Runs the load handler; true when it ended the program.
    bool load() {
        Shell shell(sim_.platform);
        sim_.scheduler.runHandler([&] { Form_Load(shell); });
        return sim_.scheduler.ended();
    }
    std::string log() const {
        std::ostringstream text;
        text << std::ifstream(sim_.folder / "instancelog.txt", std::ios::binary).rdbuf();
        return text.str();
    }
    std::string folder() const { return sim_.folder.string(); }

    test::SimServices<TestDevice> sim_{"turvane-startup"};
    TestDevice& device_ = sim_.device;
    std::ostringstream& transcript_ = sim_.transcript;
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
