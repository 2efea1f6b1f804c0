// The developer's three test buttons on Turvane's window: hidden and never
// focused, so no player reaches them; clicked in code, "dl" fetches the list
// that hsfile names into the hidden list box and "ul" uploads the list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPushButton>
#include <filesystem>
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
#include "tests/platform/qt_app.h"
#include "turvane/shell/turvane_window.h"

namespace turvane {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr const char* kListAddress = "http://example.test/raviviroru/hs2-3.txt";

class HiddenButtons : public ::testing::Test, private platform::test::WithQtApp {
  protected:
    HiddenButtons() {
        fs::create_directories(folder_);
        loop_.setEndMs(60000);
        window_.shell().settings.webhost = "example.test";
        window_.shell().settings.ftphost = "example.test";
        window_.shell().topTenList.hsfile = "hs2-3.txt";
    }
    ~HiddenButtons() override { fs::remove_all(folder_); }

    QPushButton* button(const char* name) { return window_.findChild<QPushButton*>(name); }
    TopTenOnline& topTen() { return window_.shell().topTen; }

    const fs::path folder_ = fs::temp_directory_path() /
                             ("turvane-buttons-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::ostringstream transcript_;
    SimEventLoop loop_;
    Scheduler scheduler_{loop_};
    Transcript transcriptOut_{[this] { return loop_.nowMs(); }, transcript_};
    SimDesktop desktop_{loop_};
    testing_fakes::SilentSoundDevice device_;
    SimVoiceFactory voices_{transcriptOut_};
    SimScreenReader screenReader_{transcriptOut_};
    SimWindowServices windowServices_{transcriptOut_, desktop_};
    SimKeySynth keys_{transcriptOut_, windowServices_};
    SimInternet internet_{transcriptOut_, scheduler_};
    SimDialogs dialogs_{transcriptOut_, folder_.string()};
    SimPointer pointer_{transcriptOut_, desktop_};
    SimProcess process_{transcriptOut_, folder_.string(), {}};
    Random random_;
    Platform platform_{scheduler_, device_,  voices_,  screenReader_,   keys_,  internet_,
                       dialogs_,   pointer_, process_, windowServices_, random_};
    TurvaneWindow window_{platform_};
};

TEST_F(HiddenButtons, AreThereWithTheirCaptionsButNeverShownOrFocused) {
    window_.show();
    const std::pair<const char*, const char*> buttons[] = {
        {"Command1", "Command1"}, {"Command2", "dl"}, {"Command3", "ul"}};
    for (const auto& [name, caption] : buttons) {
        QPushButton* found = button(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->text().toStdString(), caption);
        EXPECT_FALSE(found->isVisible()) << name;
        EXPECT_EQ(found->focusPolicy(), Qt::NoFocus) << name;
    }
}

TEST_F(HiddenButtons, ClickedInCodeTheyFetchIntoTheHiddenListBoxAndUpload) {
    internet_.serve(kListAddress, "*\r\n7\r\n 250 \r\nAl\r\n");
    transcript_.str("");
    button("Command1")->click();
    EXPECT_EQ(transcript_.str(), "");

    button("Command2")->click();
    ASSERT_EQ(topTen().List3.size(), 31u);
    EXPECT_EQ(std::vector<std::string>(topTen().List3.begin(), topTen().List3.begin() + 4),
              (std::vector<std::string>{"7", "250", "Al", ""}));
    EXPECT_EQ(topTen().List3.back(), "----");
    EXPECT_EQ(window_.shell().topTenList.hsnames[1], "Al");

    button("Command3")->click();
    const std::string put = "ftp PUT \"" + (folder_ / "temp.t").string() + "\" \"hs2-3.txt\"";
    EXPECT_NE(transcript_.str().find(put), std::string::npos) << transcript_.str();
}

}  // namespace
}  // namespace turvane
