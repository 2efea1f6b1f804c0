// The first steps of a tick's resolution: paradoxes, attacks and gunfire,
// and the tick advance with walkers and the armed guards' firing cycle.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velloq::test {
namespace {

const std::string kJumpedInto =
    "You have just jumped into a previous version of your self.  This was a horrible and painful "
    "way to die.  Game over.  Main menu.";
const std::string kJumpedInside =
    "A previous version of you, jumped in to this time right inside of you.  This was a horrible "
    "and painful way to die.  Game over.  Main menu.";
const std::string kBumped =
    "You have bumped in to a previous version of your self.  Even this small change has "
    "destroyed the continuity of your time line.  Game over.  Main menu.";

// Coordinates count from 1, the column as a letter: the @ is the fifth character of the third row,
// so the current self begins at E-3.
const std::vector<std::string> kHall = {"#########",  //
                                        "#.......#",  //
                                        "#...@...#",  //
                                        "#.......#",  //
                                        "#########"};

// Presence at the tick before decides the text. A current self who was absent then has jumped in,
// even if the past self is new as well; if only the past self was absent, he is the one who
// arrived; if both were there, they bumped. Tick 0 has no tick before it and counts as a jump by
// the current self.
TEST(VelloqParadox, TheTextTellsWhoArrivedLast) {
    const struct {
        int tick;
        bool currentWasHere;  // present at the tick before
        bool pastWasHere;
        const std::string& text;
    } cases[] = {
        {0, true, true, kJumpedInto},   {5, false, true, kJumpedInto},
        {5, false, false, kJumpedInto}, {5, true, false, kJumpedInside},
        {5, true, true, kBumped},
    };
    for (const auto& c : cases) {
        World w(kHall);
        w.s().clock.tick = c.tick;
        w.s().flow.mission = 3;
        // Starting the past self at c.tick makes him absent one tick earlier; starting at 0 makes
        // him present there.
        const int past = w.addPastSelf(5, 3, c.pastWasHere ? 0 : c.tick, c.tick);
        w.placeSelf(5, 3);
        // The past self is number 0, so the current self is number 1. At tick 0 the index would be
        // -1, hence the condition.
        if (c.tick > 0) w.s().selves.selfact[c.tick - 1][1] = c.currentWasHere ? 0 : kAbsent;
        ASSERT_EQ(past, 0);
        w.game().stuffcheck();
        // Comparing the whole list also shows that no tick report follows the death text.
        EXPECT_EQ(w.said, std::vector<std::string>{c.text}) << c.tick;
        EXPECT_EQ(w.s().flow.mission, 0);
    }
}

// Both past selves stand on B-2 while the current self is at E-3. The single thing said is the
// ordinary tick report, so no paradox was found.
TEST(VelloqParadox, TwoPastSelvesMayShareATile) {
    World w(kHall);
    w.addPastSelf(2, 2, 0, 5);
    w.addPastSelf(2, 2, 0, 5);
    w.game().stuffcheck();
    EXPECT_EQ(w.said.size(), 1u);
    EXPECT_EQ(w.last().rfind("tick 0.", 0), 0u);
}

// Resolution at tick 4 looks at who shares a tile with a living character. The kill is written
// forward from that tick and the past self's preceding action is turned into an attack.
TEST(VelloqAttacks, SelvesOnALivingCharacterKillItForTheRestOfTheTimeline) {
    World w(kHall);
    const int guard = w.addNpc("Guard", 2, 2, kUp);
    const int scientist = w.addNpc("Scientist", 7, 2, kUp);
    w.s().clock.tick = 4;
    w.addPastSelf(2, 2, 3, 4, kLeft);  // steps onto the guard
    w.addPastSelf(2, 2, 4, 4);         // second on the same tile: finds him dead
    w.addPastSelf(7, 2, 6, 9);         // absent now: kills nobody
    w.placeSelf(5, 3);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages().at(0), "Another you just killed the Guard at B-2.");
    // The room description comes straight after the one kill message, so the second self on B-2
    // added none.
    EXPECT_EQ(w.messages().at(1).rfind("You are in the room.", 0), 0u);
    // The death runs from tick 4 to the last tick, while tick 3 keeps him alive; a jump back
    // before the kill would therefore meet him living.
    for (int t = 4; t <= kLastTick; ++t) ASSERT_EQ(w.s().npcs.npcstate[guard][t], kDead);
    EXPECT_EQ(w.s().npcs.npcstate[guard][3], kAlive);
    EXPECT_EQ(w.s().npcs.npcstate[scientist][4], kAlive);
    // Attacks are numbered five above the step in the same direction: left is 3, so 3 + 5 = 8.
    EXPECT_EQ(w.s().selves.selfact[3][0], 8);  // the step left became an attack left
}

// A corridor for bullets: the armed guard at B-2 fires right along `line`;
// `below` is the row under it.
struct Range : World {
    // The rows are a wall, `line`, then `below`, or a second wall of the same width if that is
    // empty. The second character of `line` is thus the guard's own tile, B-2.
    explicit Range(const std::string& line, std::string below = "")
        : World({std::string(line.size(), '#'), line,
                 below.empty() ? std::string(line.size(), '#') : below}) {
        s().flow.mission = 3;  // a mission without scripts, so that gameover shows
        // In the just-fired state, so the first stuffcheck() resolves the bullet without a tick
        // having to pass.
        guard = addNpc("Armed guard", 2, 2, kRight, -1, -1, kJustFired);
    }
    int guard = 0;
};

// In the first two corridors the current self stands beyond the obstacle, at F-2 and G-2, so a
// bullet that went through would end the mission. The third has an open door at D-2 and does end
// it.
TEST(VelloqGunfire, AWallOrAClosedDoorStopsTheBullet) {
    Range wall("#...#@#");
    wall.game().stuffcheck();
    EXPECT_EQ(wall.messages().at(0), "The Armed guard at B-2 fired a bullet into the wall at E-2.");
    EXPECT_EQ(wall.s().flow.mission, 3);
    Range door("#...c.@#");
    door.game().stuffcheck();
    EXPECT_EQ(door.messages().at(0),
              "The Armed guard at B-2 fired a bullet into the closed door at E-2.");
    Range open("#..o..@");  // nothing closes the line: the bullet reaches the edge
    open.game().stuffcheck();
    EXPECT_EQ(open.said, std::vector<std::string>{"You were shot by the Armed guard at B-2."});
    EXPECT_EQ(open.s().flow.mission, 0);
}

TEST(VelloqGunfire, ABulletThroughAnOpenDoorKillsOnlyTheFirstInLine) {
    // The current self waits at G-3, a row below the line of fire, so that the bullet's victims
    // are the characters alone.
    Range r("#..o...#", "#,,,,,@#");
    r.addNpc("Guard", 4, 2, kUp, -1, -1, kDead);  // on the door: the dead let it pass
    const int first = r.addNpc("Guard", 5, 2, kUp);
    const int behind = r.addNpc("Guard", 6, 2, kUp);
    r.game().stuffcheck();
    EXPECT_EQ(r.messages().at(0), "The Armed guard at B-2 shot, and killed, the Guard at E-2.");
    EXPECT_EQ(r.s().npcs.npcstate[first][kLastTick], kDead);
    EXPECT_EQ(r.s().npcs.npcstate[behind][0], kAlive);
    EXPECT_EQ(r.s().flow.mission, 3);
}

// Guards are resolved in number order. The first kill is already in the messages when the second
// bullet hits, but the death text is spoken alone and the tick report that would have told of the
// kill is not.
TEST(VelloqGunfire, AShotEndsTheMissionWithoutTheTicksEarlierNews) {
    // The first guard kills a scientist; the second one's bullet finds the current self.
    Range r("#..,...#", "#......#");
    r.addNpc("Scientist", 5, 2, kUp);
    r.addNpc("Armed guard", 2, 3, kRight, -1, -1, kJustFired);
    r.placeSelf(6, 3);
    r.game().stuffcheck();
    EXPECT_EQ(r.said, std::vector<std::string>{"You were shot by the Armed guard at B-3."});
    EXPECT_EQ(r.messages(), std::vector<std::string>{
                                "The Armed guard at B-2 shot, and killed, the Scientist at E-2."});
    EXPECT_EQ(r.s().flow.mission, 0);

    // Here the current self is at F-3, out of the line, and the past self at F-2 is hit. His death
    // is spoken alone in the same way.
    Range past("#......#", "#,,,,@,#");
    past.addPastSelf(6, 2, 0, 3);
    past.game().stuffcheck();
    EXPECT_EQ(past.said,
              std::vector<std::string>{"A previous 'you' was shot by the Armed guard at B-2."});
}

TEST(VelloqGunfire, AGuardKilledByALowerNumberedGuardDoesNotFire) {
    Range r("#......#", "#,,@,,,#");
    // He faces left along the same row and would hit the guard at B-2, but his number is higher,
    // so he is dead by the time his turn comes.
    const int target = r.addNpc("Armed guard", 5, 2, kLeft, -1, -1, kJustFired);
    r.game().stuffcheck();
    EXPECT_EQ(r.messages().at(0),
              "The Armed guard at B-2 shot, and killed, the Armed guard at E-2.");
    EXPECT_EQ(r.s().npcs.npcstate[target][0], kDead);
    for (const std::string& m : r.messages()) EXPECT_EQ(m.find("at E-2 fired"), std::string::npos);
}

TEST(VelloqGunfire, OnlyAnArmedGuardFires) {
    Range r("#.....@#");
    // The name is compared exactly: a capital G is enough to make him unarmed. He is still in the
    // just-fired state with a clear line to G-2, so an unchanged mission shows that no bullet
    // flew.
    r.s().npcs.npcname[r.guard] = "Armed Guard";
    r.game().stuffcheck();
    EXPECT_EQ(r.s().flow.mission, 3);
    for (const std::string& m : r.messages()) EXPECT_EQ(m.find("fired"), std::string::npos) << m;
}

// Each walker after the first meets a different case: a tile just taken, a closed door, a past
// self, the current self and a dead body. Only the current self does not block.
TEST(VelloqTickAdvance, WalkersStepInNumberOrderAndAreBlockedByWhoStandsThere) {
    World w({"#########",  //
             "#@......#",  //
             "#.......#",  //
             "#...c...#",  //
             "#########"});
    const int first = w.addNpc("Guard", 3, 3, kUp, 5, 3);       // wants D-3
    const int second = w.addNpc("Scientist", 5, 2, kUp, 4, 4);  // wants D-3 too, diagonally
    const int blockedByDoor = w.addNpc("Guard", 6, 4, kUp, 5, 4);
    const int blockedByPast = w.addNpc("Guard", 8, 2, kUp, 7, 2);
    const int notByCurrent = w.addNpc("Guard", 3, 2, kUp, 2, 2);
    const int blockedByDead = w.addNpc("Guard", 8, 4, kUp, 7, 4);
    w.addNpc("Guard", 7, 4, kUp, -1, -1, kDead);
    w.addPastSelf(7, 2, 0, 5);
    w.placeSelf(2, 2);
    w.game().wait();
    const NpcTimelines& n = w.s().npcs;
    EXPECT_EQ(w.messages().at(0), "Guard has moved from C-3 to D-3.");
    // Three blocked walkers come between these two in number order, yet this is the very next
    // message: being blocked is not reported.
    EXPECT_EQ(w.messages().at(1), "Guard has moved from C-2 to B-2.");
    EXPECT_EQ(n.npcx[first][1], 4);
    EXPECT_EQ(n.npcface[first][1], kRight);
    EXPECT_EQ(n.npcx[second][1], 5);  // the lower number took D-3 first
    EXPECT_EQ(n.npcface[second][1], kUp);
    EXPECT_EQ(n.npcx[blockedByDoor][1], 6);
    EXPECT_EQ(n.npcx[blockedByPast][1], 8);
    EXPECT_EQ(n.npcx[notByCurrent][1], 2);          // walked onto the current self...
    EXPECT_EQ(n.npcstate[notByCurrent][1], kDead);  // ...who thereby killed him
    EXPECT_EQ(n.npcx[blockedByDead][1], 8);
    // The first guard moves on from D-3 before the scientist's turn, so the tile that was taken at
    // tick 1 is free now.
    w.game().wait();
    EXPECT_EQ(n.npcx[second][2], 4);  // diagonal, facing the vertical way
    EXPECT_EQ(n.npcy[second][2], 3);
    EXPECT_EQ(n.npcface[second][2], kDown);
}

// Both guards face up into the wall row, so the shot hits nobody. The unarmed one shows that
// leaving the aiming state depends on the name too.
TEST(VelloqTickAdvance, ArmedGuardsGoFromAimingToFiringToAlive) {
    World w({"#########", "#@......#", "#########"});
    const int guard = w.addNpc("Armed guard", 7, 2, kUp, 8, 2, kAiming);
    const int unarmed = w.addNpc("Guard", 5, 2, kUp, -1, -1, kAiming);
    w.game().wait();
    EXPECT_EQ(w.s().npcs.npcstate[guard][1], kJustFired);
    // He has somewhere to go but stays on G-2 while he fires.
    EXPECT_EQ(w.s().npcs.npcx[guard][1], 7);
    EXPECT_EQ(w.s().npcs.npcstate[unarmed][1], kAiming);
    w.game().wait();
    EXPECT_EQ(w.s().npcs.npcstate[guard][2], kAlive);
    EXPECT_EQ(w.s().npcs.npcx[guard][2], 8);  // walks again in the advance that revives him
}

}  // namespace
}  // namespace velloq::test
