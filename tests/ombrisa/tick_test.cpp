// The tick on the virtual clock: phrases, delayed sounds, the gates, the
// channel pool, sounds that cannot be loaded, and ticks nested in a wait.
#include <gtest/gtest.h>

#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using Strings = std::vector<std::string>;

// Runs the game tick by hand or on a virtual clock and reads the results from the log of a fake
// sound device. Phrases leave their queue one per tick, while delayed sounds wait in a table of up
// to fifty entries that counts down in ticks. Both end on sound channels: phrases on channel 0,
// delayed sounds on a rotating pool. The last test enters a wait from within a tick and checks
// that the countdown goes on.
class TickTest : public GameTest {
  protected:
    void schedule(const std::string& name, double delay) {
        g().newprize(g().sound2(name), 0, 0, delay);
    }
};

TEST_F(TickTest, TwoPhrasesQueuedTogetherPlayOnConsecutiveTicks) {
    g().phrases.List1 = {g().sound2("intro.wav"), g().sound2("easy.wav")};
    // Ticks fall at 50, 100 and 150; the third has nothing left to play and must stay silent.
    runTicks(3);
    EXPECT_EQ(sounds(), (Strings{"50 0 load intro.wav", "50 0 stop", "50 0 play once",
                                 "100 0 load easy.wav", "100 0 stop", "100 0 play once"}));
}

// sayphrase replaces what is still queued, unlike adding to List1, so only the second phrase gets
// loaded.
TEST_F(TickTest, AReplacedPhraseIsNeverHeard) {
    g().sayphrase(g().sound2("intro.wav"));
    g().sayphrase(g().sound2("mainmenu.wav"));
    runTicks(2);
    EXPECT_EQ(soundsWith("load"), Strings{"50 0 load mainmenu.wav"});
}

// Entries 2 and 3 fire together on the second tick, but the count drops by one per tick: 3 to 2,
// then 2 to 1. Entry 1 is still waiting, so the next sound takes entry 2.
TEST_F(TickTest, PrizesDueTogetherTrimTheCountOneATick) {
    schedule("coin1.wav", 5);
    schedule("coin2.wav", 2);
    schedule("coins1.wav", 2);
    g().Timer1_Timer();
    g().Timer1_Timer();
    EXPECT_EQ(g().prizes.prizecount, 2);
    EXPECT_EQ(soundsWith("load"), (Strings{"0 4 load coin2.wav", "0 5 load coins1.wav"}));
    g().Timer1_Timer();
    EXPECT_EQ(g().prizes.prizecount, 1);
    schedule("advance.wav", 9);
    EXPECT_EQ(g().prizes.prizecount, 2);
    EXPECT_TRUE(g().prizes.prizename[2].ends_with("/advance.wav"));
}

// Entry 1 is free after the first tick, but entry 2 still waits, so the count stays at 2 and the
// gap is filled instead of the table growing.
TEST_F(TickTest, NewPrizeTakesTheLowestFreeEntry) {
    schedule("coin1.wav", 1);
    schedule("coin2.wav", 9);
    g().Timer1_Timer();
    schedule("coins2.wav", 9);
    EXPECT_TRUE(g().prizes.prizename[1].ends_with("/coins2.wav"));
    EXPECT_EQ(g().prizes.prizecount, 2);
}

TEST_F(TickTest, AFullTableGivesEntryFiftyToTheNewcomer) {
    // Delays run from 101 to 150, so no entry falls due, and the newcomer's delay of 3 is easy to
    // tell apart.
    for (int i = 1; i <= 50; ++i) schedule("coin1.wav", 100 + i);
    schedule("ending.wav", 3);
    EXPECT_EQ(g().prizes.prizecount, 50);
    EXPECT_TRUE(g().prizes.prizename[50].ends_with("/ending.wav"));
    EXPECT_EQ(g().prizes.prizedelay[50], 3);
    EXPECT_TRUE(g().prizes.prizename[49].ends_with("/coin1.wav"));
}

TEST_F(TickTest, KillprizesDropsEverythingAndStartsAgainAtEntryOne) {
    schedule("coin1.wav", 2);
    schedule("coin2.wav", 2);
    g().killprizes();
    // Four ticks go well past the delay of 2, so a sound that survived killprizes would show in
    // the log.
    for (int i = 0; i < 4; ++i) g().Timer1_Timer();
    EXPECT_TRUE(device.log.empty());
    schedule("advance.wav", 1);
    EXPECT_TRUE(g().prizes.prizename[1].ends_with("/advance.wav"));
    EXPECT_EQ(g().prizes.prizecount, 1);
}

// Delays of 0 and -4 act like 1: a sound is due once its count is no longer above zero, not only
// when it hits zero exactly.
TEST_F(TickTest, ZeroOrNegativeDelaysPlayOnTheFirstTick) {
    schedule("coin1.wav", 0);
    schedule("coin2.wav", 1);
    schedule("coins1.wav", -4);
    g().Timer1_Timer();
    EXPECT_EQ(soundsWith("play").size(), 3u);
}

TEST_F(TickTest, GateMatrix) {
    struct Case {
        int menuitem, paused;
        bool musicMoves, prizesMove;
    };
    // An open menu item stops both the music timer and the delayed sounds, while a pause stops
    // only the delayed sounds.
    for (const Case& c :
         {Case{2, 0, false, false}, Case{0, 1, true, false}, Case{0, 0, true, true}}) {
        g().prizes = {};
        schedule("coin1.wav", 5);
        g().music.musictimer = 5;
        g().menu.menuitem = c.menuitem;
        g().menu.paused = c.paused;
        g().sayphrase(g().sound2("easy.wav"));
        // Empties the log, so that the phrase count below covers this round alone.
        clearSounds();
        g().Timer1_Timer();
        EXPECT_EQ(soundsWith("0 load easy.wav").size(), 1u) << "phrases always run";
        EXPECT_EQ(g().music.musictimer, c.musicMoves ? 4 : 5) << c.menuitem << c.paused;
        EXPECT_EQ(g().prizes.prizedelay[1], c.prizesMove ? 4 : 5) << c.menuitem << c.paused;
    }
}

TEST_F(TickTest, PoolRotatesAndReusesALoadedFile) {
    // The pool is channels 4 to 16, thirteen in all. The next sound wraps round to channel 4,
    // which already holds clang.wav and needs no load.
    for (int i = 0; i < 13; ++i) g().makesound(g().sound2("clang.wav"), -2000, 0);
    g().makesound(g().sound2("clang.wav"), -2000, 0);
    g().makesound(g().sound2("blocked.wav"), -500, 0);
    const Strings loads = soundsWith("load");
    ASSERT_EQ(loads.size(), 14u);  // thirteen channels, then channel 4 reused as it is
    EXPECT_EQ(loads.front(), "0 4 load clang.wav");
    EXPECT_EQ(loads[12], "0 16 load clang.wav");
    EXPECT_EQ(loads.back(), "0 5 load blocked.wav");
    EXPECT_EQ(g().soundslot, 5);
}

TEST_F(TickTest, AnUnloadableSoundReleasesItsChannelAndIsReportedOnce) {
    device.missing.insert(g().sound2("gone.wav"));
    for (int round = 0; round < 2; ++round) {
        // Resets the rotation so the next sound lands on channel 4. The twelve after it fill 5 to
        // 16, which brings the missing file back to channel 4 while equip.wav is still loaded
        // there.
        g().soundslot = 0;
        g().makesound(g().sound2("equip.wav"), 0, 0);  // channel 4
        for (int i = 0; i < 12; ++i) g().makesound(g().sound2("die.wav"), 0, 0);
        clearSounds();
        g().makesound(g().sound2("gone.wav"), 0, 0);  // channel 4 again
        EXPECT_TRUE(sounds().empty()) << "the old sound must not play again";
        EXPECT_EQ(g().channels.soundbuffers(4), nullptr);
        EXPECT_EQ(g().channels.soundfiles(4), "");
    }
    // Two rounds failed on the same file, but only the first may add a report.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("gone.wav"), std::string::npos);
}

TEST_F(TickTest, TicksRunNestedInAWaitEnteredFromTheTick) {
    schedule("coin1.wav", 3);
    long long waitEnded = -1;
    // A key that the tick's own dispatch hands over, and that waits.
    loop.events.emplace(50, [&] {
        // A wait of 0.2 seconds entered at 50 ends at 250, and the timer must keep firing
        // meanwhile.
        g().hold(0.2);
        waitEnded = loop.now;
    });
    loop.now = 50;
    scheduler.fireDueTimers();  // the tick at 50, which dispatches the key
    EXPECT_EQ(waitEnded, 250);
    // The ticks nested in the wait counted the prize down at 100, 150 and 200.
    EXPECT_EQ(soundsWith("play"), Strings{"200 4 play once"});
}

}  // namespace
}  // namespace ombrisa_test
