/*
 * Checks what the control keys do to the settings, the game tick and the queue of spoken phrases.
 * Each test sets the shared state, sends a key through controlKeys and compares the state and the
 * queued phrases with what is expected. The returned KeyFlow tells whether the key was used up or
 * goes on to be handled elsewhere.
 */
#include "turvane/shell/control_keys.h"

#include "tests/turvane/explore/explore_fixture.h"

namespace turvane::explore_test {
namespace {

using Strings = std::vector<std::string>;

class ControlKeysTest : public ExploreFixture {
  protected:
    ControlKeysTest() { setUpGame(); }
    // Shift is a set of bits: 1 for Shift, 2 for Ctrl and 4 for Alt, with 0 for a plain key.
    KeyFlow press(int KeyCode, int Shift = 0) { return controlKeys(services, KeyCode, Shift); }
};

TEST_F(ControlKeysTest, SpeedKeysStepTheGameTickBothWaysAndWrap) {
    struct Case {
        int from, shift, to, intervalMs;
        std::string phrase;
    };
    const Case cases[] = {
        {2, 0, 3, 40, "fast.wav 12"},    {3, 0, 4, 10, "blazing.wav 12"},
        {4, 0, 1, 180, "slow.wav 12"},   {1, 0, 2, 100, "normal.wav 12"},
        {1, 1, 4, 10, "blazing.wav 12"}, {4, 1, 3, 40, "fast.wav 12"},
        {3, 1, 2, 100, "normal.wav 12"}, {2, 1, 1, 180, "slow.wav 12"},
    };
    for (const Case& c : cases) {
        state.settings.gamespeed = c.from;
        // A waiting phrase and a delay are set up first, so the test can see that the key drops
        // the phrase and resets the delay to 0 instead of queueing its own behind them.
        phrases.say("welcome.wav", 30);
        phrases.setSaydelay(7);
        EXPECT_EQ(press(keys::kF, c.shift), KeyFlow::EndPress);
        EXPECT_EQ(state.settings.gamespeed, c.to) << c.from << " shift " << c.shift;
        EXPECT_EQ(gameTick.interval(), c.intervalMs);
        EXPECT_EQ(queued(), Strings{c.phrase});
        EXPECT_EQ(phrases.saydelay(), 0);
    }
}

TEST_F(ControlKeysTest, FWithCtrlOrAltIsNoSpeedKey) {
    // The 3 is Shift and Ctrl together: Shift alone steps the speed backwards, but any Ctrl or Alt
    // makes the key pass on untouched.
    for (int shift : {2, 4, 3}) {
        EXPECT_EQ(press(keys::kF, shift), KeyFlow::Continue);
        EXPECT_EQ(state.settings.gamespeed, speeds::kNormal);
        EXPECT_EQ(gameTick.interval(), 100);
        EXPECT_TRUE(queued().empty());
    }
}

TEST_F(ControlKeysTest, MoneyIsSpokenByItsWholePart) {
    // The amount is spoken in parts, 1 hundred, 40 and 5, and the half is dropped, not rounded up.
    state.game.money = 145.5;
    press(keys::kZ);
    EXPECT_EQ(queued(), (Strings{"youhave.wav 12", "1.wav 6", "hundred.wav 6", "40.wav 6",
                                 "5.wav 5", "gold.wav 10"}));
}

TEST_F(ControlKeysTest, StatusKeysInterruptAndKeepTheUpgradeMenu) {
    state.menu = MenuPosition{menus::kUpgrade, 2};
    state.game.lives = 3;
    phrases.say("welcome.wav", 30);
    phrases.setSaydelay(9);
    // Held with Alt, the key still works, unlike F. The open menu keeps its place, so the player
    // can ask for the lives in the middle of an upgrade.
    press(keys::kX, 4);
    EXPECT_EQ(queued(), (Strings{"youhave.wav 10", "3.wav 5", "livesremaining.wav 10"}));
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_EQ(state.menu, (MenuPosition{menus::kUpgrade, 2}));
}

TEST_F(ControlKeysTest, TogglesCountAnyValueButZeroAsSet) {
    press(keys::kA);
    EXPECT_EQ(state.settings.gridoff, 1);
    EXPECT_EQ(queued(), Strings{"gridoff.wav 12"});
    // Any nonzero value counts as set, so 7 goes to 0 and not to some other nonzero value.
    // Flipping between 0 and 1 only works if the old value is tested this way.
    state.game.frozen = 7;
    press(keys::kD);
    EXPECT_EQ(state.game.frozen, 0);
    EXPECT_EQ(queued(), Strings{"gameunpaused.wav 12"});
    press(keys::kS);
    press(keys::kS);
    EXPECT_EQ(state.settings.earningsoff, 0);
    EXPECT_EQ(queued(), Strings{"earningson.wav 12"});
}

TEST_F(ControlKeysTest, MouseAreaGrowsFreelyAndShrinksTo200) {
    state.cursor.mouserange = 300;
    state.cursor.mousevx = 280;
    press(keys::kW);
    EXPECT_EQ(state.cursor.mouserange, 200);
    EXPECT_EQ(state.cursor.mousexmax, 200);
    EXPECT_EQ(state.cursor.mouseymax, 200);
    EXPECT_EQ(state.cursor.mousevx, 280);  // brought back by the next movement
    EXPECT_EQ(queued(), Strings{"zoomin.wav 20"});

    phrases.say("welcome.wav", 30);
    // At the lower limit the key still ends the press but leaves the range at 200 and doesn't
    // clear the queue, so welcome.wav is still waiting. Q below does clear it, and adds 100 to the
    // range.
    EXPECT_EQ(press(keys::kW), KeyFlow::EndPress);
    EXPECT_EQ(state.cursor.mouserange, 200);
    EXPECT_EQ(queued(), (Strings{"zoomin.wav 20", "welcome.wav 30"}));

    press(keys::kQ);
    EXPECT_EQ(state.cursor.mouserange, 300);
    EXPECT_EQ(queued(), Strings{"zoomout.wav 20"});
}

TEST_F(ControlKeysTest, TLetsTheNextPhraseStartAndOtherKeysPassOn) {
    phrases.say("welcome.wav", 30);
    phrases.setSaydelay(12);
    press(keys::kT);
    // Only the delay is reset; the waiting phrase stays and can start at once. The other keys
    // tested here drop what is queued.
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_EQ(queued(), Strings{"welcome.wav 30"});
    EXPECT_EQ(press(keys::kE), KeyFlow::Continue);
}

}  // namespace
}  // namespace turvane::explore_test
