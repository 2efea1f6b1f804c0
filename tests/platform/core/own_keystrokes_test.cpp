// Keys the program typed itself, told from the player's by content and time.
#include "platform/core/own_keystrokes.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using std::chrono::milliseconds;
constexpr unsigned int kCtrl = 37, kShift = 50, kT = 28, kTab = 23;

class OwnKeystrokesTest : public ::testing::Test {
  protected:
    // Ctrl+Shift+T typed at t0: three presses, then three releases.
    void typeChord() {
        for (bool press : {true, false})
            for (unsigned int key : {kCtrl, kShift, kT}) own.expect(key, press, t0);
    }
    bool arrives(unsigned int key, bool press, milliseconds after, bool repeat = false) {
        return own.claim(key, press, repeat, t0 + after);
    }

    OwnKeystrokes own;
    const OwnKeystrokes::Clock::time_point t0{};
};

TEST_F(OwnKeystrokesTest, EachTypedEventIsClaimedOnceAndThePlayersSameKeyPasses) {
    typeChord();
    // The accessibility layer may hand the presses back late and in any mix
    // with the player's own keys.
    EXPECT_FALSE(arrives(kTab, true, milliseconds(10)));
    for (unsigned int key : {kCtrl, kShift, kT}) EXPECT_TRUE(arrives(key, true, milliseconds(900)));
    EXPECT_FALSE(arrives(kT, true, milliseconds(910))) << "a second T press is the player's";
    for (unsigned int key : {kCtrl, kShift, kT})
        EXPECT_TRUE(arrives(key, false, milliseconds(950)));
    EXPECT_FALSE(own.awaiting());
    EXPECT_FALSE(arrives(kCtrl, true, milliseconds(960)));
}

TEST_F(OwnKeystrokesTest, PressAndReleaseAreToldApart) {
    own.expect(kT, true, t0);
    EXPECT_FALSE(arrives(kT, false, milliseconds(1)));
    EXPECT_TRUE(arrives(kT, true, milliseconds(2)));
}

TEST_F(OwnKeystrokesTest, ARepeatIsNeverOurs) {
    own.expect(kT, true, t0);
    EXPECT_FALSE(arrives(kT, true, milliseconds(1), true));
}

TEST_F(OwnKeystrokesTest, AKeyThatNeverCameBackStopsMatchingAfterTheWaitLimit) {
    typeChord();
    EXPECT_TRUE(arrives(kCtrl, true, OwnKeystrokes::kWaitLimit));
    EXPECT_FALSE(arrives(kShift, true, OwnKeystrokes::kWaitLimit + milliseconds(1)));
    EXPECT_FALSE(own.awaiting());
}

}  // namespace
}  // namespace platform
