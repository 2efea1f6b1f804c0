// The developer's three test buttons on Turvane's window: hidden and never
// focused, so no player reaches them; clicked in code, "dl" fetches the list
// that hsfile names into the hidden list box and "ul" uploads the list.
#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/common/fakes.h"
#include "tests/platform/qt_app.h"
#include "tests/turvane/support/sim_services.h"
#include "turvane/shell/turvane_window.h"

namespace turvane {
namespace {

using namespace platform;

constexpr const char* kListAddress = "http://example.test/raviviroru/hs2-3.txt";

class HiddenButtons : public ::testing::Test, private platform::test::WithQtApp {
  protected:
    HiddenButtons() {
        window_.shell().settings.webhost = "example.test";
        window_.shell().settings.ftphost = "example.test";
        window_.shell().topTenList.hsfile = "hs2-3.txt";
    }

    QPushButton* button(const char* name) { return window_.findChild<QPushButton*>(name); }
    TopTenOnline& topTen() { return window_.shell().topTen; }

    // Declared before window_, which takes its platform: members are built in this order and
    // destroyed in reverse, so the services outlive the window.
    test::SimServices<testing_fakes::SilentSoundDevice> sim_{"turvane-buttons"};
    TurvaneWindow window_{sim_.platform};
};

TEST_F(HiddenButtons, AreThereWithTheirCaptionsButNeverShownOrFocused) {
    // Shown first, because in Qt a child of a window that is not shown counts as invisible anyway,
    // and the isVisible() check would prove nothing.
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
    // The reply holds a star line, then 7, 250 with spaces around it, and Al. The list box must
    // get 7, 250 and Al, without the star line and the spaces.
    sim_.internet.serve(kListAddress, "*\r\n7\r\n 250 \r\nAl\r\n");
    sim_.transcript.str("");
    button("Command1")->click();
    EXPECT_EQ(sim_.transcript.str(), "");

    button("Command2")->click();
    // Asserted, not just expected, because the next check reads four entries from the start.
    ASSERT_EQ(topTen().List3.size(), 31u);
    EXPECT_EQ(std::vector<std::string>(topTen().List3.begin(), topTen().List3.begin() + 4),
              (std::vector<std::string>{"7", "250", "Al", ""}));
    EXPECT_EQ(topTen().List3.back(), "----");
    EXPECT_EQ(window_.shell().topTenList.hsnames[1], "Al");

    button("Command3")->click();
    // The upload goes through temp.t in the program folder and takes hsfile's name on the server.
    // It is searched for within the transcript, whose lines begin with a time.
    const std::string put = "ftp PUT \"" + (sim_.folder / "temp.t").string() + "\" \"hs2-3.txt\"";
    EXPECT_NE(sim_.transcript.str().find(put), std::string::npos) << sim_.transcript.str();
}

}  // namespace
}  // namespace turvane
