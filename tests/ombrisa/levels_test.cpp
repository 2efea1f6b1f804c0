// Levels: targets and unlocks, missions, passing levels and the ending, the
// drain with its warnings, and the coach.
#include <gtest/gtest.h>

#include <filesystem>

#include "ombrisa/engine/files.h"
#include "platform/core/textfile.h"
#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using Strings = std::vector<std::string>;

// The level table and the coach's remarks are checked as plain functions; the other tests set the
// level's fields on a whole game and then pass the level or let ticks run. Ticks come either from
// runTicks, which moves the virtual clock, or from direct Timer1_Timer calls, which leave the
// log's times at 0. Steps that wait inside the game are queued as loop events so that the clock
// can run during the wait.
TEST(LevelTable, TargetsAndUnlockedSpells) {
    for (int level = 1; level <= 10; ++level) {
        ombrisa::LevelState levels;
        levels.level = level;
        ombrisa::applyLevelTable(levels);
        EXPECT_EQ(levels.target, 1000 + 100 * (level - 1)) << level;
        // Level 1 opens spells 1 and 2, level 8 opens nine and level 9 all ten; the cap keeps
        // level 10 from asking for an eleventh.
        const int last = std::min(level + 1, 10);
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(levels.unlocked[n], n <= last ? 1 : 0) << level;
    }
}

TEST(Coach, GainBoundaries) {
    // Each band includes its lower edge: 99.99 is silent and 100 speaks. The second number picks
    // between the two remarks of a band, and a loss gets none.
    const std::tuple<double, int, const char*> cases[] = {
        {99.99, 1, ""},
        {100, 1, "keepitup.wav"},
        {100, 2, "welldone.wav"},
        {199.99, 2, "welldone.wav"},
        {200, 1, "impressive.wav"},
        {299.9, 2, "masterfull.wav"},
        {300, 1, "unbelievable.wav"},
        {1200, 2, "insane.wav"},
        {-50, 1, ""},
    };
    for (const auto& [gain, r, remark] : cases) EXPECT_EQ(ombrisa::coachRemark(gain, r), remark);
}

class LevelsTest : public GameTest {
  protected:
    // Ticks run one by one until `file` plays; the tick's number, or 0.
    int tickOf(const std::string& file, int limit) {
        // Counts from 1 on each call, and the log is not cleared here, so a file that was already
        // loaded would be found at the first tick.
        for (int t = 1; t <= limit; ++t) {
            g().Timer1_Timer();
            if (!soundsWith("load " + file).empty()) return t;
        }
        return 0;
    }
    std::string progress() { return platform::readWholeFile(file("progress.ini")); }
};

TEST_F(LevelsTest, NewgameDrawsALevelOneMissionAndAnnouncesIt) {
    // newgame waits a second, so it runs as an event inside the loop, which can then advance the
    // clock. At 50 ms a tick, 21 ticks reach 1050 ms, just past the wait.
    loop.events.emplace(0, [&] { g().newgame(1); });
    runTicks(21);  // the one-second wait ends at 1000 ms
    EXPECT_EQ(g().levels.level, 1);
    EXPECT_EQ(g().levels.mission.size(), 3u);
    EXPECT_EQ(g().levels.mission.find_first_not_of("AB"), std::string::npos);
    EXPECT_EQ(soundsWith("2 load").size(), 1u);  // the beacon slot loaded afresh
    runTicks(40);
    Strings heard;
    for (const std::string& entry : soundsWith("load")) {
        // Keeps the spell recordings whose names end in 2.wav and leaves out the beacon slot, then
        // takes the time before the first space. The first is due at 1000 + 15 * 50 = 1750 ms, and
        // the others follow 8 ticks, or 400 ms, apart.
        if (entry.find("2.wav") != std::string::npos && entry.find(" 2 load") == std::string::npos)
            heard.push_back(entry.substr(0, entry.find(' ')));
    }
    // 15, 23 and 31 ticks after the wait: all three in the right ear.
    EXPECT_EQ(heard, (Strings{"1750", "2150", "2550"}));
    EXPECT_EQ(soundsWith("pan 10000").size(), 3u);
}

TEST_F(LevelsTest, FirstArrivalUnlocksAndSaves) {
    playLevel(2, 1);
    g().levels.maxlevel = 2;
    g().levels.besteasy = 2;
    g().levels.bestmedium = 4;
    g().levelpassed();
    EXPECT_EQ(g().levels.level, 3);
    EXPECT_EQ(g().levels.maxlevel, 3);
    EXPECT_EQ(g().levels.besteasy, 3);
    // The lines hold the best level for easy, medium and hard. Passing on easy raises the first to
    // 3 and leaves the medium 4 alone.
    EXPECT_EQ(progress(), " 3 \r\n 4 \r\n 1 \r\n");
    EXPECT_EQ(g().levels.target, 1200);
    EXPECT_EQ(g().levels.unlocked[4], 1);
    EXPECT_EQ(g().levels.unlocked[5], 0);
    ASSERT_GE(g().prizes.prizecount, 1);
    EXPECT_TRUE(g().prizes.prizename[1].ends_with("/level3unlocked.wav"));
    EXPECT_EQ(g().prizes.prizedelay[1], 30);
    EXPECT_EQ(g().prizes.prizedelay[2], 45);  // the next mission's first spell
    EXPECT_EQ(soundsWith("load").front(), "0 4 load advance.wav");
}

TEST_F(LevelsTest, ArrivingAgainWritesNothing) {
    playLevel(2, 2);
    // Level 3 lies below the highest level already reached, so arriving there is not an unlock:
    // the plain phrase is queued and no file is written.
    g().levels.maxlevel = 5;
    g().levelpassed();
    EXPECT_TRUE(g().prizes.prizename[1].ends_with("/level3.wav"));
    EXPECT_FALSE(platform::fileExists(file("progress.ini")));
}

TEST_F(LevelsTest, AFailedSaveKeepsTheGameGoing) {
    std::filesystem::create_directory(file("progress.ini"));  // cannot be replaced
    playLevel(4, 3);
    g().levels.maxlevel = 4;
    g().levelpassed();
    // The level and the best mark move on in memory although the file could not be written.
    EXPECT_EQ(g().levels.besthard, 5);
    EXPECT_EQ(g().levels.level, 5);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The level reached could not be saved: cannot replace " +
                           file("progress.ini") + ": Is a directory.");
}

TEST_F(LevelsTest, PassingTheTenthLevelPlaysTheEnding) {
    playLevel(10, 2, "AB");
    g().levels.maxlevel = 10;
    // levelpassed waits before the ending speech, so it too runs as a loop event. Sixty ticks are
    // 3000 ms, enough to reach the speech at 2500.
    loop.events.emplace(0, [&] { g().levelpassed(); });
    runTicks(60);
    EXPECT_EQ(g().levels.level, 11);
    EXPECT_EQ(g().levels.bestmedium, 11);
    EXPECT_EQ(g().levels.mission, "");
    // A timer of -1 is not counted down, which keeps the looping ending music from being replaced
    // by a new segment.
    EXPECT_EQ(g().music.musictimer, -1);
    EXPECT_EQ(g().prizes.prizecount, 0);  // no level phrase, no mission
    EXPECT_EQ(soundsWith("load"),
              (Strings{"0 4 load advance.wav", "0 1 load madsong1.wav", "2500 5 load ending.wav"}));
    EXPECT_EQ(soundsWith(" 1 "), (Strings{"0 1 load madsong1.wav", "0 1 stop", "0 1 volume -2000",
                                          "0 1 pan 0", "0 1 play loop"}));
    EXPECT_EQ(progress(), " 1 \r\n 11 \r\n 1 \r\n");
    g().saymission(0);
    EXPECT_EQ(g().prizes.prizecount, 0);
}

TEST_F(LevelsTest, DrainWarningsComeAtTheirTicks) {
    struct Case {
        int difficulty;
        int pickuppace, dontstopnow, losingcoins;
    };
    // On easy a tick drains 0.33, so 303 ticks lose 99.99 and 304 lose 100.32: the first warning
    // comes as the loss reaches 100. The next two come at 150 (455 ticks, 150.15) and 200 (607
    // ticks, 200.31).
    for (const Case& c : {Case{1, 304, 455, 607}, Case{2, 152, 228, 304}, Case{3, 100, 150, 200}}) {
        playLevel(1, c.difficulty);
        // 900 points outlast the roughly 200 that are lost before the last warning, so the drain
        // does not run dry.
        g().levels.points = 900;
        g().levels.lastpoints = 900;  // the coach stays quiet
        g().levels.lost = 0;
        clearSounds();
        EXPECT_EQ(tickOf("pickuppace.wav", 700), c.pickuppace) << c.difficulty;
        // tickOf starts again at 1, so its result is added to the ticks already run: 304 + 151 =
        // 455.
        const int more = tickOf("dontstopnow.wav", 700);
        EXPECT_EQ(c.pickuppace + more, c.dontstopnow) << c.difficulty;
        EXPECT_EQ(c.dontstopnow + tickOf("losingcoins.wav", 700), c.losingcoins) << c.difficulty;
        EXPECT_EQ(soundsWith("pickuppace").size(), 1u);
        EXPECT_EQ(soundsWith("pan -10000").size(), 3u);
        EXPECT_EQ(soundsWith("volume -200").size(), 3u);
    }
}

TEST_F(LevelsTest, DrainStopsBelowZero) {
    playLevel(1, 1);
    g().levels.points = 0.21;
    g().Timer1_Timer();
    // A tick drains its full amount while points are above zero, so 0.21 - 0.33 ends at -0.12
    // rather than 0. The next tick finds no points left and changes neither the points nor the
    // loss.
    EXPECT_NEAR(g().levels.points, -0.12, 1e-9);
    g().Timer1_Timer();
    EXPECT_NEAR(g().levels.points, -0.12, 1e-9);
    EXPECT_NEAR(g().levels.lost, 0.33, 1e-9);
}

TEST_F(LevelsTest, NoDrainInTrainingOrWithoutPoints) {
    playLevel(1, 3);
    g().Timer1_Timer();
    EXPECT_EQ(g().levels.points, 0);
    g().levels.points = 50;
    g().training.beaconmode = 1;
    g().Timer1_Timer();
    EXPECT_EQ(g().levels.points, 50);
}

TEST_F(LevelsTest, CoachSpeaksInTheLeftEarEveryHundredTicks) {
    playLevel(1, 1);
    g().levels.points = 250;  // gained since the last check (0), less the drain
    // Runs 99 ticks in silence; the hundredth makes the check. The gain is then 250 - 99 * 0.33 =
    // 217.33, in the band from 200, where either of two remarks may be drawn.
    for (int t = 1; t < 100; ++t) g().Timer1_Timer();
    EXPECT_TRUE(soundsWith("load").empty());
    g().Timer1_Timer();
    const Strings heard = soundsWith("load");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0] == "0 4 load impressive.wav" || heard[0] == "0 4 load masterfull.wav");
    EXPECT_EQ(soundsWith("pan").back(), "0 4 pan -10000");
    EXPECT_EQ(g().levels.coachticks, 0);
    EXPECT_NEAR(g().levels.lastpoints, 250 - 99 * 0.33, 1e-9);  // checked before the tick's drain
}

TEST_F(LevelsTest, MissionsOfLevelNineAndTenDrawFromAllSpells) {
    std::string seen;
    for (int round = 0; round < 100; ++round) {
        // Alternates levels 9 and 10, which both have all ten spells open. The letters of a
        // hundred missions are pooled, since a single draw cannot show them all.
        playLevel(9 + round % 2, 1, "");
        g().setmission();
        seen += g().levels.mission;
    }
    for (char letter = 'A'; letter <= 'J'; ++letter)
        EXPECT_NE(seen.find(letter), std::string::npos) << letter;
}

// No level is set up here, so no spell is open and setmission has nothing to draw from; it must
// still return.
TEST_F(LevelsTest, SetmissionWithNothingUnlockedLeavesTheMissionEmpty) {
    g().setmission();
    EXPECT_EQ(g().levels.mission, "");
}

}  // namespace
}  // namespace ombrisa_test
