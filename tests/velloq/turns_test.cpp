// The player's step, attack, wait and time jump, and every refusal.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velloq::test {
namespace {

// A room with a wall above the start, a blocked lab tile on its left, a
// closed door on its right and open floor below.
const std::vector<std::string> kCrossroads = {"#####",  //
                                              "#.#.#",  //
                                              "#x@c#",  //
                                              "#...#",  //
                                              "#####"};

// The start is column 3, row 3, so each direction here meets a different obstacle. A fresh world
// for each case keeps one refusal from colouring the next, and comparing the whole of `said` shows
// that exactly one text was spoken.
TEST(VelloqTurns, StepRefusalsSpeakTheirTextAndChangeNothing) {
    const struct {
        int direction;
        const char* text;
    } cases[] = {{kUp, "Cannot walk through the wall."},
                 {kLeft, "You cannot walk here at this time."},
                 {kRight, "Cannot walk through the closed door."}};
    for (const auto& c : cases) {
        World w(kCrossroads);
        EXPECT_FALSE(w.game().step(c.direction));
        EXPECT_EQ(w.said, std::vector<std::string>{c.text});
        EXPECT_EQ(w.tick(), 0);
        // The self tables are indexed by tick first and self second, so this is self 0 at tick 0.
        EXPECT_EQ(w.s().selves.selfact[0][0], kStandStill);
    }
}

// Both refusals apply at once here, the closed door and the guard who faces the mover. The door's
// text has to win, which fixes the order of the two checks inside step.
TEST(VelloqTurns, TheTileIsJudgedBeforeThePersonOnIt) {
    World w(kCrossroads);
    w.addNpc("Guard", 4, 3, kLeft);  // on the closed door, facing the mover
    EXPECT_FALSE(w.game().step(kRight));
    EXPECT_EQ(w.last(), "Cannot walk through the closed door.");
}

TEST(VelloqTurns, AStepOffTheGridIsRefusedLikeAWall) {
    // The start is column 1, row 1 of a map without a border, so up leads to row 0 and left to
    // column 0.
    World w({"@.", ".."});
    EXPECT_FALSE(w.game().step(kUp));
    EXPECT_FALSE(w.game().step(kLeft));
    EXPECT_EQ(w.said, (std::vector<std::string>{"Cannot walk through the wall.",
                                                "Cannot walk through the wall."}));
    EXPECT_EQ(w.tick(), 0);
}

TEST(VelloqTurns, APersonFacingTheMoverCannotBeAttacked) {
    // Aiming and just-fired guards block like living ones; the dead never do.
    for (int state : {kAlive, kAiming, kJustFired}) {
        // The guard on 3, 4 looks up at the start tile 3, 3, so a step down walks straight into
        // his view.
        World w(kCrossroads);
        w.addNpc("Armed guard", 3, 4, kUp, -1, -1, state);
        EXPECT_FALSE(w.game().step(kDown)) << state;
        EXPECT_EQ(w.last(), "You cannot attack people who are facing you.");
    }
    // The same guard in the same pose, only dead, no longer refuses the step.
    World w(kCrossroads);
    w.addNpc("Guard", 3, 4, kUp, -1, -1, kDead);
    EXPECT_TRUE(w.game().step(kDown));
}

// The mover comes from above and the guard looks left, so he does not see the attack. The kill has
// to be written into his whole later timeline, since a jump may land on any of those ticks, while
// tick 0, where the attack was made, keeps him alive.
TEST(VelloqTurns, AStepIntoAPersonFacingAwayIsAnAttack) {
    World w(kCrossroads);
    const int guard = w.addNpc("Guard", 3, 4, kLeft);
    ASSERT_TRUE(w.game().step(kDown));
    const State& s = w.s();
    EXPECT_EQ(s.list1.rows.at(0), "You have killed the Guard at C-4.");
    // The person tables are indexed by person first and tick second, the other way round from the
    // self tables.
    for (int t = 1; t <= kLastTick; ++t) ASSERT_EQ(s.npcs.npcstate[guard][t], kDead) << t;
    EXPECT_EQ(s.npcs.npcstate[guard][0], kAlive);
    EXPECT_EQ(s.selves.selfact[0][0], 7);  // the step down reads as an attack down
    EXPECT_EQ(s.cursor.cursorx, 3);
    EXPECT_EQ(s.cursor.cursory, 4);
}

// An action is recorded at the tick it was taken on, and its result shows at the next. The step
// down stands at tick 0, the wait at tick 1, and tick 2 holds the place both led to.
TEST(VelloqTurns, AStepAndAWaitRecordTheActionAndTheNewPlace) {
    World w(kCrossroads);
    // Planted at tick 0 and looked for at tick 2, so every turn has to copy the carried value
    // forward.
    w.s().selves.selfcarry[0][0] = 7;
    ASSERT_TRUE(w.game().step(kDown));
    // Moved away from the player's tile 3, 4, so a wait that reset the cursor would be noticed.
    w.s().cursor = {1, 1};
    ASSERT_TRUE(w.game().wait());
    const SelfTimelines& sv = w.s().selves;
    EXPECT_EQ(w.tick(), 2);
    EXPECT_EQ(sv.selfact[0][0], kDown);
    EXPECT_EQ(sv.selfact[1][0], kStandStill);
    EXPECT_EQ(sv.selfact[2][0], kStandStill);  // made present by the resolution
    EXPECT_EQ(sv.selfx[2][0], 3);
    EXPECT_EQ(sv.selfy[2][0], 4);
    EXPECT_EQ(sv.selfcarry[2][0], 7);
    EXPECT_EQ(sv.selfstamp[2][0], 2);
    EXPECT_EQ(w.s().clock.maxtick, 2);
    EXPECT_EQ(w.s().cursor.cursorx, 1);  // waiting leaves the cursor
}

// Both kinds of turn are refused at the last tick, because the tables have no later column to
// write the result into.
TEST(VelloqTurns, NoTurnIsTakenAtTheLastTick) {
    World w(kCrossroads);
    w.s().clock.tick = kLastTick;
    // Placed after the clock was set, since the self's row is read back at kLastTick below.
    w.placeSelf(3, 3);
    EXPECT_FALSE(w.game().step(kDown));
    EXPECT_FALSE(w.game().wait());
    EXPECT_EQ(w.last(), "Time cannot move on past tick 999.  Jump back through time to carry on.");
    EXPECT_EQ(w.tick(), kLastTick);
    EXPECT_EQ(w.s().selves.selfy[kLastTick][0], 3);
}

// A world at tick 10 after ten waits on the start tile.
struct JumpWorld : World {
    // The ten waits leave self 0 on tile 3, 3 at each tick from 0 to 10, which is what makes a
    // jump from that tile collide with an earlier self. Clearing `said` lets a test compare it
    // with its own texts alone.
    JumpWorld() : World(kCrossroads) {
        for (int i = 0; i < 10; ++i) game().wait();
        said.clear();
    }
};

TEST(VelloqTurns, JumpChecksComeInTheirOrder) {
    // Text that is not wholly a number aborts the jump, so "5 ticks" is not read as 5. Numbers are
    // held against the bounds 0 and 10 next, and even those too large for a double get the refusal
    // for their side. Since -0.5 is refused, it is not cut to 0, while 3.9 counts as tick 3, where
    // self 0 already stands on this tile.
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {
        {"", "Time jump aborted."},
        {"   ", "Time jump aborted."},
        {"soon", "Time jump aborted."},
        {"5 ticks", "Time jump aborted."},
        {"1e12", "You cannot travel farther ahead than 10."},
        {"99999999999", "You cannot travel farther ahead than 10."},
        {"1e400", "You cannot travel farther ahead than 10."},
        {"11", "You cannot travel farther ahead than 10."},
        {"999", "You cannot travel farther ahead than 10."},
        {"-1", "You cannot travel back to before you first woke up."},
        {"-0.5", "You cannot travel back to before you first woke up."},
        {"-99999999999", "You cannot travel back to before you first woke up."},
        {"-1e400", "You cannot travel back to before you first woke up."},
        {"10", "A version of you is already in that spot, at that time."},
        {"3.9", "A version of you is already in that spot, at that time."},
    };
    for (const auto& c : cases) {
        JumpWorld w;
        EXPECT_FALSE(w.game().timejump(c.answer)) << c.answer;
        EXPECT_EQ(w.said, std::vector<std::string>{c.text}) << c.answer;
        EXPECT_EQ(w.tick(), 10);
        EXPECT_EQ(w.s().selves.selfcount, 0);
    }
}

// A jump keeps the tile and changes the tick, so the target is judged by where people stood at
// tick 4, not where they are now. Self 0 was still on 3, 3 then, which leaves the armed guard's
// altered record as the only hindrance; the dead guard on C-4 does not count. Marking the armed
// guard dead at that one tick is enough to let the jump through.
TEST(VelloqTurns, AJumpOntoALivingCharacterIsRefusedByItsKind) {
    JumpWorld w;
    ASSERT_TRUE(w.game().step(kDown));  // C-4 at tick 11
    const int guard = w.addNpc("Armed guard", 4, 2, kUp);
    w.addNpc("Guard", 3, 4, kUp, -1, -1, kDead);
    // The armed guard's timeline had him on C-4 at tick 4.
    w.s().npcs.npcx[guard][4] = 3;
    w.s().npcs.npcy[guard][4] = 4;
    w.said.clear();
    EXPECT_FALSE(w.game().timejump("4"));
    EXPECT_EQ(w.last(), "A Armed guard is already in that spot, at that time.");
    w.s().npcs.npcstate[guard][4] = kDead;
    EXPECT_TRUE(w.game().timejump("4"));
}

TEST(VelloqTurns, AJumpClosesTheOldSelfAndOpensANewOne) {
    JumpWorld w;
    // The two steps leave tile 3, 3, where self 0 stood at tick 2. Without them the jump would be
    // refused because of that earlier self.
    ASSERT_TRUE(w.game().step(kDown));   // tick 11 on C-4
    ASSERT_TRUE(w.game().step(kRight));  // tick 12 on D-4
    // Kept from before the jump to show that a jump leaves lifetick as it was, although the clock
    // falls from 12 to 2.
    const int lifetick = w.s().clock.lifetick;
    ASSERT_TRUE(w.game().timejump("2.9"));
    const State& s = w.s();
    EXPECT_EQ(s.clock.tick, 2);
    EXPECT_EQ(s.clock.maxtick, 12);
    EXPECT_EQ(s.clock.lifetick, lifetick);
    EXPECT_EQ(s.selves.selfcount, 1);
    // Self 0 ends at tick 12, the moment of departure, and is absent from 13 on. Self 1 begins at
    // tick 2, the answer 2.9 rounded down, on the tile 4, 4 that was left.
    EXPECT_EQ(s.selves.selfact[12][0], kJumpAway);
    for (int t = 13; t <= kLastTick; ++t) ASSERT_EQ(s.selves.selfact[t][0], kAbsent);
    for (int t = 0; t < 2; ++t) EXPECT_EQ(s.selves.selfact[t][1], kAbsent);
    EXPECT_EQ(s.selves.selfact[2][1], kStandStill);
    EXPECT_EQ(s.selves.selfx[2][1], 4);
    EXPECT_EQ(s.selves.selfy[2][1], 4);
    ASSERT_FALSE(s.list1.rows.empty());
    EXPECT_EQ(s.list1.rows[0], "You have jumped through time.");
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // last text begins.
    EXPECT_EQ(w.last().rfind("tick 2.  ", 0), 0u);
}

TEST(VelloqTurns, AFiftyFirstJumpIsRefused) {
    JumpWorld w;
    // Selves are numbered from 0 and selfcount is the newest one's index, so 51 versions means an
    // index of 50.
    w.s().selves.selfcount = kLastSelf;
    // Away from the start tile where self 0 waited, so that self is no reason to refuse the jump.
    w.placeSelf(2, 4);
    EXPECT_TRUE(w.game().jumpLimitReached());
    EXPECT_FALSE(w.game().timejump("3"));
    EXPECT_EQ(w.last(),
              "You cannot jump through time again.  There are already 51 versions of you.");
    EXPECT_EQ(w.s().selves.selfcount, kLastSelf);
}

}  // namespace
}  // namespace velloq::test
