// The timeline store: who stands where, the spoken coordinates, game over.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velloq::test {
namespace {

TEST(VelloqTimeline, OccupiedFindsTheLowestPresentSelf) {
    // Columns and rows are counted from 1, so the @ in this map stands on tile 2, 2.
    World w({"#####", "#@..#", "#####"});
    Game& g = w.game();
    EXPECT_EQ(g.occupied(2, 2), 0);
    w.addPastSelf(2, 2, 0, 0);  // self 0 now a past self on the same tile
    EXPECT_EQ(g.occupied(2, 2), 0);
    EXPECT_EQ(w.s().selves.selfcount, 1);
    // The past self stays on 2, 2 and only the newest one moves, so tile 3, 2 now answers with
    // index 1.
    w.placeSelf(3, 2);
    EXPECT_EQ(g.occupied(3, 2), 1);
    EXPECT_EQ(g.occupied(4, 2), -1);
}

TEST(VelloqTimeline, AbsentSelvesAreNeverFoundWhateverTheirRecordedPlace) {
    World w({"#####", "#@.L#", "#####"});
    w.addPastSelf(4, 2, 5, 9);  // absent at tick 0, recorded on the lab tile
    EXPECT_EQ(w.game().occupied(4, 2), -1);
    EXPECT_EQ(w.game().occupied2("the lab"), -1);
    EXPECT_EQ(w.game().occupied2("the room"), 1);
    EXPECT_EQ(w.game().occupied2("nowhere"), -1);
    // Only the clock changes here. The past self's record named the lab tile all along, and it
    // counts from tick 5.
    w.s().clock.tick = 5;
    EXPECT_EQ(w.game().occupied2("the lab"), 0);
}

TEST(VelloqTimeline, ReturncoordsNamesColumnsByLetters) {
    // Column 30 is 26 + 4, so the fourth letter is spoken twice, and 40 is 26 + 14, the last
    // column with letters. Columns 41 and 0 have none and leave the row alone.
    const struct {
        int x, y;
        const char* text;
    } cases[] = {{3, 7, "C-7"},      {1, 1, "A-1"},    {26, 1, "Z-1"}, {27, 1, "A A-1"},
                 {30, 12, "D D-12"}, {40, 5, "N N-5"}, {41, 5, "5"},   {0, 3, "3"}};
    for (const auto& c : cases) EXPECT_EQ(returncoords(c.x, c.y), c.text) << c.x;
}

TEST(VelloqTimeline, GameoverLeavesTheMissionAndKeepsItsTables) {
    World w({"###", "#@#", "###"});
    // Set to a value other than 0 so that the 0 expected below has to come from gameover.
    w.s().flow.mission = 2;
    w.addNpc("Guard", 2, 2, kUp);
    w.game().gameover();
    EXPECT_EQ(w.s().flow.mission, 0);
    EXPECT_EQ(w.s().flow.menustate, 1);
    EXPECT_EQ(w.s().flow.menuitem, 0);
    EXPECT_EQ(w.s().npcs.npccount, 1);
    EXPECT_TRUE(w.said.empty());
}

}  // namespace
}  // namespace velloq::test
