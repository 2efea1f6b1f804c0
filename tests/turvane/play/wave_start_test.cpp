// The wave preview and the wave start.
#include "tests/turvane/play/play_fixture.h"

namespace turvane::play_test {
namespace {

using Strings = std::vector<std::string>;

// Google Test builds a new fixture object for each test, so setUpGame() runs anew and nothing
// queued or changed carries over to the next test.
class WaveStartTest : public PlayFixture {
  protected:
    WaveStartTest() { setUpGame(); }
};

TEST_F(WaveStartTest, SpaceSpeaksTheFirstWaveOfAnEasyGame) {
    // A delay left from an earlier phrase, set so that the check for 0 below shows that the
    // preview clears it.
    phrases.setSaydelay(9);
    press(keys::kSpace);
    EXPECT_EQ(queued(), (Strings{"nextlevelis.wav 18", "1.wav 5", "nextlvlwillconsistof.wav 20",
                                 "5.wav 5", "ogres.wav 8", "whichwillhave.wav 12", "40.wav 6",
                                 "hitpointsandwilltravel.wav 22", "20.wav 6",
                                 "tilesperminute.wav 20", "pressentertobegin.wav 10"}));
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_EQ(state.menu.menustate, menus::kWaveWaiting);
    EXPECT_EQ(state.game.level, 0);
}

TEST_F(WaveStartTest, ThePreviewFollowsDifficultyAndGameMode) {
    // The second case, traced: from level 50 the wave is 51, spoken as 50 and 1, with 500 undead
    // of 1275 hit points (1 thousand, 2 hundred, 70, 5). The number after a file is its ticks,
    // which can depend on the place in the number: 5.wav gets 6 before "hundred" and 5 at the end.
    const struct {
        int mode, difficulty, level;
        Strings said;
    } cases[] = {
        {modes::kTraditional,
         difficulties::kHard,
         0,
         {"nextlevelis.wav 18", "1.wav 5", "nextlvlwillconsistof.wav 20", "6.wav 5", "ogres.wav 8",
          "whichwillhave.wav 12", "50.wav 6", "hitpointsandwilltravel.wav 22", "20.wav 6",
          "tilesperminute.wav 20", "pressentertobegin.wav 10"}},
        {modes::kApocalypse,
         difficulties::kEasy,
         50,
         {"nextlevelis.wav 18", "50.wav 6", "1.wav 5", "nextlvlwillconsistof.wav 20", "5.wav 6",
          "hundred.wav 6", "undead.wav 12", "whichwillhave.wav 12", "1.wav 5", "thousand.wav 6",
          "2.wav 6", "hundred.wav 6", "70.wav 6", "5.wav 5", "hitpointsandwilltravel.wav 22",
          "60.wav 6", "tilesperminute.wav 20", "pressentertobegin.wav 10"}},
    };
    for (const auto& c : cases) {
        state.game.gamemode = c.mode;
        state.game.difficulty = c.difficulty;
        state.game.level = c.level;
        // The second case presses Space with the first preview still waiting, and the exact match
        // leaves no room for phrases left over from it.
        press(keys::kSpace);
        EXPECT_EQ(queued(), c.said) << "mode " << c.mode << " level " << c.level;
    }
}

TEST_F(WaveStartTest, SpaceTwiceSpeaksThePreviewTwiceWithoutStartingAnything) {
    press(keys::kSpace);
    const Strings first = queued();
    press(keys::kSpace);
    // The same list, not one twice as long: the second preview replaces the first.
    EXPECT_EQ(queued(), first);
    EXPECT_EQ(state.menu.menustate, menus::kWaveWaiting);
    EXPECT_EQ(state.game.level, 0);
    EXPECT_EQ(state.game.waveclock, 0);
}

TEST_F(WaveStartTest, EnterAfterThePreviewSoundsTheGongAndStartsTheWave) {
    builttower(state, towers::kRifle, 5, 5);
    builttower(state, towers::kFrost, 5, 4);
    state.towers[1].towershots = 12;
    state.towers[1].towerkills = 3;
    state.towers[2].towershots = 4;
    state.towers[2].towertype = towers::kFree;  // a sold slot is cleared too
    state.towers[3].towershots = 9;             // beyond towercount: not this game's
    press(keys::kSpace);
    // Empties the log, so the check after Enter sees just the calls Enter makes.
    soundLog();
    press(keys::kEnter);
    EXPECT_EQ(soundLog(), (Strings{"7 load dong.wav", "7 stop", "7 volume -3000", "7 play once"}));
    // No tick has run, so the preview was still waiting in full; Enter drops it.
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(state.game.level, 1);
    EXPECT_EQ(state.game.waveclock, 1);
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
    // Clearing runs over slots 1 to towercount, which is 2 here, so the 9 shots in slot 3 stay.
    EXPECT_EQ(state.towers[1].towershots, 0);
    EXPECT_EQ(state.towers[1].towerkills, 0);
    EXPECT_EQ(state.towers[2].towershots, 0);
    EXPECT_EQ(state.towers[3].towershots, 9);

    press(keys::kEnter);  // nothing more here
    EXPECT_EQ(state.game.level, 1);
}

TEST_F(WaveStartTest, TheLastLevelASaveHoldsIsPlayedAgain) {
    state.game.gamemode = modes::kApocalypse;
    state.game.level = kMostLevel;
    press(keys::kSpace);
    press(keys::kEnter);
    EXPECT_EQ(state.game.level, kMostLevel) << "a higher level would not load again";
}

TEST_F(WaveStartTest, EnterStopsThePhraseThatIsPlaying) {
    press(keys::kSpace);
    phrases.tick();  // the preview's first phrase starts
    soundLog();
    press(keys::kEnter);
    const Strings log = soundLog();
    // Slot 5 plays the phrases. The gong test's exact list has no such stop, because no phrase had
    // started there.
    EXPECT_EQ(log.back(), "5 stop");
}

TEST_F(WaveStartTest, SpaceDuringAWaveDoesNothing) {
    state.game.level = 3;
    state.game.waveclock = 2.5;
    phrases.say("x.wav", 4);
    press(keys::kSpace);
    // The phrase queued beforehand must survive alone: Space may neither clear the queue nor add a
    // preview to it.
    EXPECT_EQ(queued(), (Strings{"x.wav 4"}));
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
}

TEST_F(WaveStartTest, EnterOutsideThePreviewStartsNothing) {
    // kWaveWaiting is left out because it is the state in which Enter does start the wave.
    for (int menustate : {menus::kPlaying, menus::kBuild, menus::kTower, menus::kUpgrade}) {
        state.menu.menustate = menustate;
        press(keys::kEnter);
        EXPECT_EQ(state.game.waveclock, 0) << menustate;
    }
}

}  // namespace
}  // namespace turvane::play_test
