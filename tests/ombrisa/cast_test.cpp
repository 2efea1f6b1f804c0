// Releasing a stroke: the spell's sounds, the mission check, and the coins
// and points of a correct spell.
#include <gtest/gtest.h>

#include "platform/core/numbers.h"
#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using Strings = std::vector<std::string>;

class CastTest : public GameTest {
  protected:
    // Log entries read "time slot action", so "0 4 load blocked.wav" is a load into slot 4 at time
    // 0. The filter matches any part of an entry, not just the action.
    Strings loads() const { return soundsWith("load"); }
};

TEST_F(CastTest, AReleaseWithoutAStrokeDoesNothing) {
    g().Form_MouseUp(2, 0, 0, 0);
    EXPECT_TRUE(device.log.empty());
    EXPECT_EQ(pointer.warps, 0);
    EXPECT_EQ(window.clears, 0);
}

TEST_F(CastTest, AStrokeWithNoDigitIsBlocked) {
    press();
    release();
    EXPECT_EQ(loads(), Strings{"0 4 load blocked.wav"});
    EXPECT_EQ(window.clears, 1);
    EXPECT_EQ(pointer.warps, 2);  // at the press and at the release
}

// Claw is mission letter A, so the cast takes the first letter off "ABA" and leaves "BA". The 57
// set beforehand shows that a correct spell puts lost back to 0.
TEST_F(CastTest, TheMissionsNextSpellPaysCoinsAndPoints) {
    playLevel(1, 1, "ABA");
    g().levels.lost = 57;
    cast("28", "73939");
    EXPECT_EQ(loads(),
              (Strings{"0 4 load claw2.wav", "0 5 load spell3.wav", "0 6 load braille.wav"}));
    EXPECT_EQ(soundsWith("volume"),
              (Strings{"0 4 volume -500", "0 5 volume -1000", "0 6 volume -2000"}));
    EXPECT_EQ(g().levels.mission, "BA");
    EXPECT_EQ(g().levels.points, 120);
    EXPECT_EQ(g().levels.lost, 0);

    // The same draws in the same order: the shower, then three single coins.
    platform::Random replay(1);
    // Gives a whole number from 0 to span - 1, so draw(20) + 5 lies between 5 and 24. The replay
    // matches only while the game has drawn nothing from its own generator before this cast.
    auto draw = [&](int span) { return static_cast<int>(platform::Int(replay.next() * span)); };
    // Each entry draws its file number, then its pan, then its delay. Drawing in another order, or
    // once more in between, shifts every later value.
    for (int entry = 1; entry <= 4; ++entry) {
        const int c = draw(2) + 1;
        const int pan = draw(4000) - 2000;
        const int delay = entry == 1 ? draw(20) + 5 : draw(25) + 10;
        // The leading slash ties the match to the whole file name, so "/coin1.wav" cannot be
        // satisfied by "/coins1.wav".
        const std::string stem = entry == 1 ? "/coins" : "/coin";
        EXPECT_TRUE(g().prizes.prizename[entry].ends_with(stem + std::to_string(c) + ".wav"))
            << g().prizes.prizename[entry];
        EXPECT_EQ(g().prizes.prizepan[entry], pan);
        EXPECT_EQ(g().prizes.prizedelay[entry], delay);
        EXPECT_EQ(g().prizes.prizevol[entry], -500);
    }
    EXPECT_EQ(g().prizes.prizecount, 4);
}

// The game lives through all 200 rounds, so its generator runs on and each round sees new draws.
// Points go back to 0 because nine casts at 120 would make 1080 and pass the level; clearing the
// prizes puts the new coins at entries 1 to 4 again.
TEST_F(CastTest, CoinsStayInTheirRanges) {
    for (int round = 0; round < 200; ++round) {
        playLevel(1, 1, "A");
        g().levels.points = 0;
        g().prizes = {};
        cast("28", "73939");
        for (int entry = 1; entry <= 4; ++entry) {
            const int delay = static_cast<int>(g().prizes.prizedelay[entry]);
            EXPECT_GE(g().prizes.prizepan[entry], -2000);
            EXPECT_LE(g().prizes.prizepan[entry], 1999);
            EXPECT_GE(delay, entry == 1 ? 5 : 10);
            EXPECT_LE(delay, entry == 1 ? 24 : 34);
        }
    }
}

// The spell is still spoken by name and sound; only the third sound tells that it was refused. The
// mission keeps its first letter, so the same spell stays due.
TEST_F(CastTest, ASpellOutOfMissionOrderIsBlocked) {
    playLevel(1, 1, "ABA");
    cast("86", "137");  // arrow, while claw is due
    EXPECT_EQ(loads(),
              (Strings{"0 4 load arrow2.wav", "0 5 load spell8.wav", "0 6 load blocked.wav"}));
    EXPECT_EQ(g().levels.mission, "ABA");
    EXPECT_EQ(g().levels.points, 0);
    EXPECT_EQ(g().prizes.prizecount, 0);
}

TEST_F(CastTest, OutsideALevelNothingIsPaid) {
    g().levels.mission = "A";
    cast("28", "73939");
    EXPECT_EQ(loads().back(), "0 6 load braille.wav");
    EXPECT_EQ(g().levels.mission, "A");
    EXPECT_EQ(g().levels.points, 0);
    EXPECT_EQ(g().prizes.prizecount, 0);
}

// Arrow is letter B and uses up the one-letter mission. The new one has three letters drawn from A
// and B, and its phrases queue at entries 5 to 7, behind the coins.
TEST_F(CastTest, AFinishedMissionIsReplacedAndAnnounced) {
    playLevel(1, 1, "B");
    cast("86", "137");
    EXPECT_EQ(g().levels.mission.size(), 3u);
    EXPECT_EQ(g().levels.mission.find_first_not_of("AB"), std::string::npos);
    // Four coins, then the three mission phrases 10, 18 and 26 ticks on, in the right ear.
    ASSERT_EQ(g().prizes.prizecount, 7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g().prizes.prizedelay[5 + i], 10 + 8 * i);
        EXPECT_EQ(g().prizes.prizepan[5 + i], 10000);
        EXPECT_EQ(g().prizes.prizevol[5 + i], 0);
    }
}

// 900 points plus 120 for the claw reach the target while "BA" is still to be cast. The surplus is
// not carried over: the next level starts from 0.
TEST_F(CastTest, ReachingTheTargetPassesTheLevelWithLettersLeft) {
    playLevel(1, 1, "ABA");
    g().levels.points = 900;
    g().levels.maxlevel = 2;
    cast("28", "73939");
    EXPECT_EQ(g().levels.level, 2);
    EXPECT_EQ(g().levels.points, 0);
    EXPECT_EQ(g().levels.target, 1100);
    EXPECT_EQ(soundsWith("load advance.wav").size(), 1u);
}

// The first call switches the mode on even though there is nothing to play. playLevel leaves the
// training state alone, so the mode is still 1 when the second mission is set.
TEST_F(CastTest, SoundMapKeyWithoutAMissionPlaysNothing) {
    playLevel(11, 1, "");
    g().soundmapkey(0);
    EXPECT_EQ(g().training.soundmapmode, 1);
    EXPECT_TRUE(device.log.empty());
    playLevel(3, 1, "CAB");
    g().soundmapkey(0);
    EXPECT_EQ(loads(), Strings{"0 4 load soundmap3.wav"});
    g().soundmapkey(1);
    EXPECT_EQ(g().training.soundmapmode, 0);
    EXPECT_EQ(loads().back(), "0 5 load braille.wav");
}

// One phrase is queued for each mission letter, 8 ticks apart. The first is due at once, unlike a
// newly drawn mission, whose phrases wait 10 ticks behind the coins.
TEST_F(CastTest, RightButtonRepeatsTheMissionDuringALevel) {
    playLevel(2, 1, "CA");
    g().Form_MouseDown(2, 0, 0, 0);
    ASSERT_EQ(g().prizes.prizecount, 2);
    EXPECT_TRUE(g().prizes.prizename[1].ends_with("/strike2.wav"));
    EXPECT_EQ(g().prizes.prizedelay[1], 0);
    EXPECT_EQ(g().prizes.prizedelay[2], 8);
}

}  // namespace
}  // namespace ombrisa_test
