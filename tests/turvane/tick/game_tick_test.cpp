// The game tick on the fixture map: release, movement, base hits, the wave
// end with interest and score, victory, defeat, pause and monster sounds.
#include <gmock/gmock.h>

#include "common/spoken_numbers.h"
#include "tick_fixture.h"
#include "turvane/engine/saved_games.h"

namespace turvane::testing {
namespace {

using ::testing::ElementsAre;

// Checks what one or more game ticks do to a hand-built game. Tests set level, wave clock,
// monsters and towers straight in the shared state, call tick, then read back the state, the
// phrase queue, the recorded sound calls and the virtual time. A wave clock past the wave's count
// stops further releases, and one living monster keeps the wave from ending. So movement tests
// leave a monster alive, while wave-end tests use finishedWave to kill them all. Waits pass on the
// virtual clock, so a wave end that takes 3000 ms there costs no real time.
class GameTickTest : public TickFixture {
  protected:
    // What saynumber queues for n, as "file ticks".
    std::vector<std::string> spoken(double n) {
        // A queue of its own, so that working out the expected phrases leaves the game's queue
        // untouched.
        common::PhraseQueue scratch{slots, slots::kPhrase, kSounds};
        double hold = 0;
        common::saynumber(scratch, n, hold);
        std::vector<std::string> out;
        for (size_t i = 0; i < scratch.size(); ++i) {
            // Cuts off the sound folder and its slash, leaving the same "file ticks" form that
            // queued() is compared in.
            out.push_back(scratch[i].path.substr(kSounds.size() + 1) + " " +
                          std::to_string(scratch[i].ticks));
        }
        return out;
    }

    static std::vector<std::string> join(std::vector<std::string> a,
                                         const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Ticks until the wave holds `count` monsters; returns the tick numbers
    // (1-based) on which each monster entered.
    std::vector<int> releaseTicks(int count, int maxTicks) {
        std::vector<int> at;
        // Gives up after maxTicks, so a release that stalls returns a short list for the caller to
        // reject instead of looping for ever.
        for (int t = 1; t <= maxTicks && static_cast<int>(at.size()) < count; ++t) {
            const int before = state.game.monstercount;
            tick();
            const int entered = state.game.monstercount - before;
            EXPECT_LE(entered, 1) << "two monsters entered on tick " << t;
            if (entered == 1) at.push_back(t);
        }
        return at;
    }

    // A wave whose monsters are all gone and whose clock has passed its count.
    void finishedWave(int level, double waveclock) {
        state.game.level = level;
        state.game.waveclock = waveclock;
        // placeMonster gives 100 hit points and raises monstercount to the slot; the hit points
        // are then taken away. Five slots stand for any wave, since the end depends on no monster
        // living and on the clock, not on how many were placed.
        for (int slot = 1; slot <= 5; ++slot) placeMonster(slot, 3, 2).monsterhp = 0;
    }
};

TEST_F(GameTickTest, NothingHappensWithoutAWave) {
    // Speed 60 would carry the monster 10 hundredths of a tile per tick, so any movement would
    // show as progress 20.
    placeMonster(1, 3, 2, 10, 60);
    tick();
    EXPECT_EQ(state.monsters[1].monsterprogress, 10);
    EXPECT_TRUE(device.log.empty());
}

TEST_F(GameTickTest, LevelOneReleasesAnOgreEveryTwentyTicks) {
    startWave();
    // The clock starts at 1 and gains 0.05 a tick, and monster n enters once it reaches n. Monster
    // 5 therefore needs 80 steps and enters on tick 81, whose own step leaves the clock at 5.05.
    EXPECT_THAT(releaseTicks(5, 200), ElementsAre(1, 21, 41, 61, 81));
    const Monster& first = state.monsters[1];
    EXPECT_EQ(first.monsterkind, monsters::kOgres);
    EXPECT_EQ(first.monstermaxhp, 40);
    EXPECT_EQ(first.monsterbasespeed, 20);
    EXPECT_DOUBLE_EQ(state.game.waveclock, 5.05);
    // The clock runs on past the count while the ogres walk; none enters.
    tick(40);
    EXPECT_EQ(state.game.monstercount, 5);
}

TEST_F(GameTickTest, FastReleaseRateNeverLetsTwoInOnOneTick) {
    state.game.level = 8;
    startWave();  // level 9: 200 bugs at rate 0.3
    // Nine monsters need the clock to go from 1 to 9, which is 8 / 0.3 = 26.7 steps, so 30 ticks
    // are enough. One monster takes 3.3 ticks on average, hence gaps of 3 or 4.
    const std::vector<int> at = releaseTicks(9, 30);
    ASSERT_EQ(at.size(), 9u);
    for (size_t i = 1; i < at.size(); ++i) {
        const int gap = at[i] - at[i - 1];
        EXPECT_TRUE(gap == 3 || gap == 4) << "gap " << gap << " before monster " << i + 1;
    }
}

TEST_F(GameTickTest, MonsterFollowsThePathAroundItsTurnsAndLeads) {
    state.game.level = 1;
    state.game.waveclock = 6;       // past the count: no release, no wave end while it lives
    placeMonster(1, 2, 2, 0, 600);  // a tile per tick
    const struct {
        int x, y, dir;
    } expected[] = {{3, 2, dirs::kEast},  {4, 2, dirs::kEast}, {5, 2, dirs::kSouth},
                    {5, 3, dirs::kSouth}, {5, 4, dirs::kEast}, {6, 4, dirs::kEast},
                    {7, 4, dirs::kEast}};
    // Each tick adds one whole tile, 100 hundredths, to the distance the lead monster has walked.
    int walked = 0;
    for (const auto& e : expected) {
        tick();
        walked += 100;
        const Monster& m = state.monsters[1];
        EXPECT_EQ(m.monsterx, e.x);
        EXPECT_EQ(m.monstery, e.y);
        // The direction is that of the tile just entered: on reaching (5,2) the monster already
        // faces south, though it came in heading east.
        EXPECT_EQ(m.monsterdir, e.dir);
        EXPECT_EQ(m.monsterprogress, 0);
        EXPECT_EQ(state.game.leaddistance, walked);
        EXPECT_EQ(state.game.leadx, e.x);
        EXPECT_EQ(state.game.leady, e.y);
    }
    // Seven steps bring it onto the base tile (7,4). Standing there costs nothing; a life is lost
    // only on stepping off it.
    EXPECT_EQ(state.game.lives, 20);
}

TEST_F(GameTickTest, MonsterLeavingTheBaseCostsALife) {
    state.game.level = 1;
    state.game.waveclock = 6;
    // Speed 60 adds 10 to progress 95, making 105: the monster leaves the base tile and the 5 left
    // over stay as its progress on the next one.
    placeMonster(1, 7, 4, 95, 60);
    placeMonster(2, 6, 4, 0, 60);  // keeps the wave from ending
    tick();
    const Monster& gone = state.monsters[1];
    EXPECT_EQ(gone.monsterhp, 0);
    EXPECT_EQ(state.game.lives, 19);
    EXPECT_EQ(gone.monsterx, 8);  // stepped onto the edge, where no path leads on
    EXPECT_EQ(gone.monsterdir, dirs::kNone);
    EXPECT_DOUBLE_EQ(gone.monsterprogress, 5);
    const auto log = soundLog();
    EXPECT_TRUE(contains(log, "0 7 load lifelost.wav"));
    EXPECT_TRUE(contains(log, "0 7 play once"));
    EXPECT_EQ(state.game.gamefinished, 0);
}

TEST_F(GameTickTest, TwoMonstersAtTheBaseWithOneLifeLeftDefeatOnTheFirst) {
    state.game.level = 1;
    state.game.waveclock = 6;
    state.game.lives = 1;
    state.game.score = 257;
    placeMonster(1, 7, 4, 95, 60);
    // Slots are moved in order, so slot 1 takes the last life and the tick must stop before slot
    // 2, which would otherwise cross as well and bring lives to -1.
    placeMonster(2, 7, 4, 95, 60);
    tick();

    EXPECT_EQ(state.game.lives, 0);
    EXPECT_EQ(state.game.gamefinished, 1);
    EXPECT_EQ(state.game.frozen, 1);
    EXPECT_DOUBLE_EQ(state.monsters[2].monsterprogress, 95) << "the second was not moved";
    EXPECT_EQ(state.monsters[2].monsterhp, 100);
    const auto log = soundLog();
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_TRUE(contains(log, "0 " + std::to_string(slot) + " load blank.wav")) << slot;
    }
    EXPECT_TRUE(contains(log, "0 7 load defeated.wav"));
    // Defeat waits two seconds on the virtual clock, and the report is called only after that
    // wait.
    EXPECT_EQ(loop.now, 2000);
    EXPECT_EQ(queued(), join({"yourscoreis.wav 18"}, spoken(257)));
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.calledAt, 2000);

    // Over: nothing moves any more, but the survivor is still heard.
    state.cursor.cursorx = 7;
    state.cursor.cursory = 4;
    tick();
    EXPECT_DOUBLE_EQ(state.monsters[2].monsterprogress, 95);
    EXPECT_TRUE(contains(soundLog(), "2000 0 volume -2700"));  // closeness 5
    EXPECT_EQ(report.calls, 1);
}

TEST_F(GameTickTest, GameWithNoLivesLeftIsLostAtTheNextBaseHit) {
    state.game.level = 1;
    state.game.waveclock = 6;
    state.game.lives = 0;  // as a loaded game may hold
    placeMonster(1, 7, 4, 95, 60);
    tick();
    // The hit still takes a life and goes below zero, so defeat has to be judged by "none left"
    // and not by lives being exactly 0.
    EXPECT_EQ(state.game.lives, -1);
    EXPECT_EQ(state.game.gamefinished, 1);
}

TEST_F(GameTickTest, LastKillBeforeTheClockPassesTheCountWaitsForTheClock) {
    state.game.level = 1;
    state.game.waveclock = 4.95;
    for (int slot = 1; slot <= 5; ++slot) placeMonster(slot, 3, 2).monsterhp = 0;
    tick();  // 4.95 is not above 5: the clock goes on to 5
    tick();  // 5 is not above 5 either
    // The end is judged before the clock moves on. The second tick saw 5 and then stepped to 5.05,
    // so the wave is still standing here and only the third tick closes it.
    EXPECT_EQ(state.game.monstercount, 5);
    EXPECT_DOUBLE_EQ(state.game.waveclock, 5.05);
    tick();
    EXPECT_EQ(state.game.monstercount, 0);
    EXPECT_EQ(state.game.waveclock, 0);
}

TEST_F(GameTickTest, WaveEndPaysInterestSpeaksItAndScores) {
    finishedWave(1, 5.05);
    state.game.money = 145;
    // The cooldown of 4 is there to be cleared: the check further down expects the wave end to set
    // it to 0 for every tower.
    for (int x : {3, 4, 6, 7}) placeTower(towers::kRifle, x, 3).towercooldown = 4;
    placeTower(towers::kRifle, 6, 2);
    state.towers[5].towertype = towers::kFree;  // a sold tower costs no score
    // Speech already waiting must be dropped at the wave end; the queue expected below holds no
    // chatter.wav.
    phrases.say("chatter.wav", 10);
    tick();

    // Interest is a tenth of the money, rounded down: 145 gives 14, so 159. The money part of the
    // score is taken from the 159, after interest.
    EXPECT_EQ(state.game.money, 159);
    EXPECT_EQ(state.game.score, 187);  // 200 + 100 - 20 - 100 + Int(159 / 20)
    EXPECT_EQ(queued(), join(spoken(14), {"interest.wav 10"}));
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_EQ(state.game.waveclock, 0);
    EXPECT_EQ(state.game.monstercount, 0);
    for (int z = 1; z <= state.game.towercount; ++z) EXPECT_EQ(state.towers[z].towercooldown, 0);
    // One second passes before the level-complete sound and two after it.
    EXPECT_EQ(loop.now, 3000);
    EXPECT_THAT(soundLog(), ElementsAre("1000 7 load levelcomplete.wav", "1000 7 stop",
                                        "1000 7 volume -3000", "1000 7 play once"));
    EXPECT_EQ(report.calls, 0);
}

TEST_F(GameTickTest, WaveEndScoreByDifficulty) {
    const struct {
        int difficulty;
        double score;
    } cases[] = {{difficulties::kEasy, 187},    // 280 - 100 + Int(159 / 20)
                 {difficulties::kMedium, 290},  // 280 + Int(159 / 15)
                 {difficulties::kHard, 395}};   // 280 + 100 + Int(159 / 10)
    for (const auto& c : cases) {
        finishedWave(1, 6.05);  // past the count of every difficulty (6 on hard)
        state.game.difficulty = c.difficulty;
        state.game.money = 145;
        state.game.score = 0;
        // Starting again from no towers keeps the cost at 20 points, 5 for each of the four, in
        // every case.
        state.game.towercount = 0;
        for (int x : {3, 4, 6, 7}) placeTower(towers::kRifle, x, 3);
        tick();
        EXPECT_EQ(state.game.score, c.score) << "difficulty " << c.difficulty;
    }
}

TEST_F(GameTickTest, WaveEndWithLittleMoneyEarnsNoMoneyScore) {
    finishedWave(1, 5.05);
    // A tenth of 9 and 9 / 20 both round down to 0. The zero interest is still spoken.
    state.game.money = 9;
    tick();
    EXPECT_EQ(state.game.money, 9);
    EXPECT_EQ(state.game.score, 200);  // 200 + 100 - 100, no interest, nothing for money
    EXPECT_EQ(queued(), join(spoken(0), {"interest.wav 10"}));
}

TEST_F(GameTickTest, LevelTwentyEndsInVictory) {
    finishedWave(20, 20.01);
    state.game.money = 100;
    tick();

    // The level is worth a flat 100, which the easy setting's -100 cancels, so 200 + 5 + 1000 =
    // 1205 remains. 110 / 20 is integer division and drops the half.
    EXPECT_EQ(state.game.score, 200 + 110 / 20 + 1000);  // lives, level, easy, money, victory
    EXPECT_EQ(state.game.gamefinished, 1);
    EXPECT_EQ(state.game.frozen, 1);
    // Victory leaves the clock where it was, unlike an ordinary wave end, which sets it to 0.
    EXPECT_DOUBLE_EQ(state.game.waveclock, 20.01);
    EXPECT_EQ(queued(), join({"victory.wav 34", "yourscoreis.wav 18"}, spoken(state.game.score)));
    const auto log = soundLog();
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_TRUE(contains(log, "3000 " + std::to_string(slot) + " load blank.wav")) << slot;
    }
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.calledAt, 5000);
    // A further tick on a finished game must not report the end a second time.
    tick();
    EXPECT_EQ(report.calls, 1);
}

TEST_F(GameTickTest, ApocalypseGoesOnPastLevelTwenty) {
    // Only the mode, and the larger count that the clock must pass, differ from the victory test:
    // here level 20 ends like any other wave.
    state.game.gamemode = modes::kApocalypse;
    finishedWave(20, 200.01);  // 200 undead
    state.game.money = 100;
    tick();
    EXPECT_EQ(state.game.gamefinished, 0);
    EXPECT_EQ(state.game.waveclock, 0);
    EXPECT_EQ(queued(), join(spoken(10), {"interest.wav 10"}));
    EXPECT_EQ(report.calls, 0);
}

TEST_F(GameTickTest, PauseKeepsMonstersHeardButStillAndTheClockStanding) {
    state.game.level = 1;
    state.game.waveclock = 3;
    state.game.frozen = 1;
    state.cursor.cursorx = 3;
    state.cursor.cursory = 2;
    placeMonster(1, 3, 2, 30, 60);
    Tower& rifle = placeTower(towers::kRifle, 3, 3);
    // Towers never choose a monster that has walked nothing. With 50 walked and about 104
    // hundredths between them, the rifle would fire if the pause did not hold it.
    state.monsters[1].monsterdistance = 50;
    tick(3);
    EXPECT_EQ(state.monsters[1].monsterprogress, 30);
    EXPECT_EQ(state.game.waveclock, 3);
    EXPECT_EQ(rifle.towershots, 0);
    EXPECT_EQ(state.game.monstercount, 1);
    const auto log = soundLog();
    // The first recorded call is the monster's own sound, so nothing else was loaded before it.
    EXPECT_EQ(log.front(), "0 0 load ogre1.wav");
    EXPECT_TRUE(contains(log, "0 0 volume -1200"));
    EXPECT_TRUE(contains(log, "0 0 play loop"));
    // No terrain is put back while paused.
    EXPECT_FALSE(contains(log, "load land1.wav"));
    EXPECT_FALSE(contains(log, " 1 load"));
}

TEST_F(GameTickTest, MonstersOnAndBesideTheCursorAreHeardByCloseness) {
    constexpr int kSilent = -1;
    const struct {
        int x, y;
        double progress;
        int slot;  // where it is heard
        int volume;
    } cases[] = {
        {4, 3, 50, slots::kCursorTile, 0},
        {4, 3, 70, slots::kCursorTile, -1200},
        {3, 3, 50, slots::kWestTile, -1500},
        {5, 3, 25, slots::kEastTile, -2250},
        {4, 3, 0, kSilent, 0},
        {4, 2, 50, kSilent, 0},  // the row above
    };
    // The volumes fit -3000 + 60 × closeness, where closeness is the smaller of progress and 100 -
    // progress, halved on the west and east tiles. Progress 70 on the cursor tile gives 30 and
    // -1200; progress 25 to the east gives 12.5 and -2250. Progress 0 gives closeness 0, which is
    // silent.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " at " << c.progress);
        state.game.level = 1;
        state.game.waveclock = 6;
        state.cursor.cursorx = 4;
        state.cursor.cursory = 3;
        placeMonster(1, c.x, c.y, c.progress, 0);
        // Takes and drops what earlier cases recorded, so that the log read after the tick belongs
        // to this case alone.
        soundLog();
        tick();
        const auto log = soundLog();
        if (c.slot != kSilent) {
            EXPECT_EQ(slots.soundfiles(c.slot), snd("ogre1.wav"));
            EXPECT_TRUE(contains(
                log, "0 " + std::to_string(c.slot) + " volume " + std::to_string(c.volume)));
            EXPECT_TRUE(contains(log, "0 " + std::to_string(c.slot) + " play loop"));
        } else {
            EXPECT_FALSE(contains(log, "ogre1.wav"));
            // With nothing near, the terrain comes back on the cursor slots.
            EXPECT_EQ(slots.soundfiles(slots::kCursorTile), snd("land1.wav"));
        }
    }
}

TEST_F(GameTickTest, TicksDuringTheWaveEndsWaitReturnAtOnce) {
    finishedWave(1, 5.05);
    state.game.money = 145;
    int reentries = 0;
    // The wave end waits from 0 to 1000 ms and again to 3000 ms; these two events call tick inside
    // each wait. If either got through, the interest would be paid again.
    loop.events.emplace(500, [&] {
        ++reentries;
        tick();
    });
    loop.events.emplace(2500, [&] { tick(); });
    tick();
    EXPECT_EQ(reentries, 1);
    EXPECT_EQ(state.game.money, 159) << "interest was paid once";
    EXPECT_EQ(state.game.score, 207);
}

TEST_F(GameTickTest, TickOnATimerEndsTheWaveAndPlaysOnAfterTheWait) {
    finishedWave(1, 5.05);
    int fired = 0;
    platform::Timer timer2(
        scheduler,
        [&] {
            ++fired;
            tick();
        },
        speeds::kTickMs[speeds::kFast]);
    loop.runUntil(4000);
    EXPECT_EQ(state.game.waveclock, 0);
    EXPECT_EQ(state.game.monstercount, 0);
    // The first tick at 40 ms ran the wave end to 3040 ms; the timer did not
    // re-enter meanwhile and then kept its rhythm.
    EXPECT_GE(fired, 20);
    EXPECT_TRUE(contains(soundLog(), "1040 7 load levelcomplete.wav"));
}

// Interest compounds every wave: an endless game's gold passes every bound
// but the ceiling the rules hold it to, and every wave's game saves and loads
// back as it was.
TEST_F(GameTickTest, ARichGameSavesAndLoadsBackEqualAtEveryWave) {
    state.game.gamemode = modes::kApocalypse;
    state.game.difficulty = difficulties::kHard;
    state.game.gameid = 4242;
    state.game.money = 2400000000;
    placeTower(towers::kRifle, 3, 3);
    int waves = 0;
    // Stops when a wave no longer changes the money, which is when the ceiling is reached.
    // Starting from -1 makes sure that at least one wave is played.
    for (double last = -1; last != state.game.money; ++waves) {
        SCOPED_TRACE(state.game.money);
        last = state.game.money;
        // Sets level, clock and the five dead monsters anew each round, because the wave end has
        // just cleared the clock and the monster count.
        finishedWave(60, 500.2);  // 500 monsters, all gone
        tick(1);
        SaveChecks checks;
        const SlotRead read = readSlotText(slotText(state, checks), GameState{});
        ASSERT_EQ(read.status, SlotRead::Status::kRead) << read.error;
        ASSERT_EQ(read.state.game, state.game);
        ASSERT_EQ(read.state.towers, state.towers);
    }
    // Guards against a climb that stalls early: 7000 waves at a tenth each multiply the money by
    // about 10 to the power 290.
    EXPECT_GT(waves, 7000);
    EXPECT_EQ(state.game.money, kMostAmount);
    // On hard each wave scores a tenth of the money. Summed over waves that grow by a tenth, this
    // comes to about 1.1 times the money, so the score reaches the ceiling too.
    EXPECT_EQ(state.game.score, kMostAmount);
}

}  // namespace
}  // namespace turvane::testing
