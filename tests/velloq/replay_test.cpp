// Past selves replay exactly what they did: a first pass of turns, a jump
// back, and new turns around the replaying self.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velloq::test {
namespace {

struct Snapshot {
    int act, x, y;
    bool operator==(const Snapshot&) const = default;
};

// A guard walks left along row 3 toward the first self, who steps into his
// path (he walks into the self and dies at tick 5), then walks up and right
// and jumps from D-2 at tick 8 back to tick 2.
struct FirstPass : World {
    FirstPass()
        : World({"#########",  //
                 "#@......#",  //
                 "#.......#",  //
                 "#.......#",  //
                 "#########"}) {
        guard = addNpc("Guard", 8, 3, kLeft, 2, 3);
        Game& g = game();
        const bool taken = g.step(kDown) && g.wait() && g.wait() && g.wait() && g.step(kRight) &&
                           g.step(kUp) && g.step(kRight) && g.wait();
        EXPECT_TRUE(taken);
        EXPECT_EQ(s().npcs.npcstate[guard][5], kDead);
        EXPECT_TRUE(g.timejump("2"));
        // What the first self recorded, now that its jump closed its timeline.
        for (int t = 0; t <= 8; ++t) first.push_back(at(t));
    }
    Snapshot at(int t) {
        const SelfTimelines& sv = s().selves;
        return {sv.selfact[t][0], sv.selfx[t][0], sv.selfy[t][0]};
    }

    int guard = 0;
    std::vector<Snapshot> first;
};

TEST(VelloqReplay, APastSelfReplaysItsPlacesActionsAndKills) {
    FirstPass w;
    ASSERT_EQ(w.first[4], (Snapshot{9, 2, 3}));  // the step right became an attack
    ASSERT_EQ(w.first[8], (Snapshot{kJumpAway, 4, 2}));
    EXPECT_EQ(w.s().npcs.npcstate[w.guard][2], kAlive);
    EXPECT_EQ(w.s().npcs.npcx[w.guard][2], 6);

    Game& g = w.game();
    const int moves[] = {kRight, kRight, kRight, 0, 0, 0};  // away from the first self's path
    for (int move : moves) {
        ASSERT_TRUE(move ? g.step(move) : g.wait());
        const int t = w.tick();
        EXPECT_EQ(w.at(t), w.first[t]) << "tick " << t;
        if (t == 5) {
            // The replaying self stands on C-3 before the guard can step
            // there, so this time he is stopped instead of walking into it.
            EXPECT_EQ(w.s().npcs.npcx[w.guard][5], 4);
            EXPECT_EQ(w.s().npcs.npcstate[w.guard][5], kAlive);
        }
    }
    EXPECT_EQ(w.tick(), 8);
    for (int t = 0; t <= 8; ++t) EXPECT_EQ(w.at(t), w.first[t]) << "tick " << t;
    ASSERT_TRUE(g.wait());
    EXPECT_EQ(w.s().selves.selfact[9][0], kAbsent);  // the first self has left
    EXPECT_EQ(w.s().flow.mission, 0);                // no mission: nothing ended it
    EXPECT_EQ(w.said.back().rfind("tick 9.  ", 0), 0u);
}

TEST(VelloqReplay, StandingInThePastSelfsWayIsAParadox) {
    FirstPass w;
    w.s().flow.mission = 3;
    Game& g = w.game();
    for (int t = 3; t < 7; ++t) ASSERT_TRUE(g.wait());
    EXPECT_EQ(w.s().flow.mission, 3);
    ASSERT_TRUE(g.wait());  // tick 7: the first self steps onto D-2
    EXPECT_EQ(w.last(),
              "You have bumped in to a previous version of your self.  Even this small change has "
              "destroyed the continuity of your time line.  Game over.  Main menu.");
    EXPECT_EQ(w.s().flow.mission, 0);
}

}  // namespace
}  // namespace velloq::test
