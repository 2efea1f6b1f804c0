// Characters noticing selves beside them, armed guards aiming, and the
// switch-door links with their smashing and crushing.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velloq::test {
namespace {

// Columns and rows count from 1, and messages name a tile by column letter and row, so (4,3) is
// D-3. All four tiles beside it are open, which leaves room for a self on any side.
const std::vector<std::string> kYard = {"#######",  //
                                        "#,,,,,#",  //
                                        "#,,,,,#",  //
                                        "#,,,,,#",  //
                                        "#,,,,,#",  //
                                        "#,,,,@#",  //
                                        "#######"};

// Where a self must stand to be beside (4,3), by the facing that looks at it.
struct Side {
    int face;
    int x, y;
    const char* word;
    const char* line;
};
// Rows grow downwards, so the tile above (4,3) has y 2. The last two words of each entry fill in
// the armed guard's warning.
constexpr Side kSides[] = {
    {kUp, 4, 2, "up", "above him"},
    {kDown, 4, 4, "down", "below him"},
    {kLeft, 3, 3, "left", "left of him"},
    {kRight, 5, 3, "right", "right of him"},
};

TEST(VelloqAwareness, AnUnarmedCharacterTurnsToFaceASelfBesideHim) {
    for (const Side& side : kSides) {
        // The present self and a past self take the same path but are worded differently, so each
        // side is tried with both, in a fresh World each time.
        for (bool past : {false, true}) {
            World w(kYard);
            // He starts out facing up, or down when the self is above him, so he never faces the
            // self already and must turn.
            const int guard = w.addNpc("Guard", 4, 3, side.face == kUp ? kDown : kUp);
            if (past) {
                w.addPastSelf(side.x, side.y, 0, 3);
            } else {
                w.placeSelf(side.x, side.y);
            }
            w.game().stuffcheck();
            EXPECT_EQ(w.messages().at(0), std::string("The Guard at D-3 has turned to face ") +
                                              (past ? "a previous version of you." : "you."));
            // Character timelines are indexed by character first and then by tick.
            EXPECT_EQ(w.s().npcs.npcface[guard][0], side.face);
            w.game().recheck();  // facing now: silent
            EXPECT_TRUE(w.messages().empty() ||
                        w.messages().at(0).find("has turned") == std::string::npos);
        }
    }
}

TEST(VelloqAwareness, SelvesOnTwoSidesGiveTwoTurnsAndTheLastWins) {
    World w(kYard);
    // He faces left, where nobody stands, so neither self has his attention yet. The past self is
    // handled before the present one, which is why he ends up facing down.
    const int guard = w.addNpc("Guard", 4, 3, kLeft);
    w.addPastSelf(4, 2, 0, 3);
    w.placeSelf(4, 4);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages().at(0), "The Guard at D-3 has turned to face a previous version of you.");
    EXPECT_EQ(w.messages().at(1), "The Guard at D-3 has turned to face you.");
    EXPECT_EQ(w.s().npcs.npcface[guard][0], kDown);
}

TEST(VelloqAwareness, OneAlreadyFacedSelfKeepsHisAttentionAndDiagonalsGoUnseen) {
    World w(kYard);
    // Being faced already by this guard, the past self above holds him, even though the present
    // self stands unseen at his left.
    const int guard = w.addNpc("Guard", 4, 3, kUp);
    w.addPastSelf(4, 2, 0, 3);  // above, and he faces up already
    w.addPastSelf(5, 4, 0, 3);  // diagonal
    w.placeSelf(3, 3);          // left
    w.game().stuffcheck();
    EXPECT_EQ(w.s().npcs.npcface[guard][0], kUp);
    for (const std::string& m : w.messages()) EXPECT_EQ(m.find("turned"), std::string::npos);
}

TEST(VelloqAwareness, AnArmedGuardTurnsAndAimsWithEightMessages) {
    for (const Side& side : kSides) {
        for (bool past : {false, true}) {
            World w(kYard);
            // Only the name differs from the unarmed case above; it is what makes this character
            // aim.
            const int guard = w.addNpc("Armed guard", 4, 3, side.face == kUp ? kDown : kUp);
            if (past) {
                w.addPastSelf(side.x, side.y, 0, 3);
            } else {
                w.placeSelf(side.x, side.y);
            }
            w.game().stuffcheck();
            EXPECT_EQ(w.messages().at(0),
                      std::string("The Armed guard at D-3 has turned to aim at ") +
                          (past ? "a previous version of you." : "you.") +
                          "  He is about to shoot, " + side.word +
                          "!  Anyone, standing in a line " + side.line +
                          " on the next tick, will die.");
            const NpcTimelines& n = w.s().npcs;
            EXPECT_EQ(n.npcface[guard][0], side.face);
            EXPECT_EQ(n.npcstate[guard][0], kAiming);
            // The shot is entered one tick ahead, at the moment of aiming, so the next tick finds
            // it in the timeline.
            EXPECT_EQ(n.npcstate[guard][1], kJustFired);
        }
    }
}

TEST(VelloqAwareness, AnArmedGuardFacingASelfAimsAndAStillTargetIsShot) {
    World w(kYard);
    w.s().flow.mission = 3;
    const int guard = w.addNpc("Armed guard", 4, 3, kUp);
    // Aiming at tick 0 must write three ticks: aiming at 0, just fired at 1 and alive at 2.
    // Without the last write this old value would stand as a second shot.
    w.s().npcs.npcstate[guard][2] = kJustFired;  // left by an earlier pass
    w.placeSelf(4, 2);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages().at(0),
              "The Armed guard at D-3 is about to shoot, up!  Anyone, standing in a line above him "
              "on the next tick, will die.");
    EXPECT_EQ(w.s().npcs.npcstate[guard][0], kAiming);
    EXPECT_EQ(w.s().npcs.npcstate[guard][1], kJustFired);
    EXPECT_EQ(w.s().npcs.npcstate[guard][2], kAlive);
    w.game().recheck();  // aiming already: no second announcement
    for (const std::string& m : w.messages()) EXPECT_EQ(m.find("shoot"), std::string::npos);
    // Waiting keeps the self at (4,2) while the clock moves to tick 1, where the shot is entered.
    w.game().wait();
    EXPECT_EQ(w.last(), "You were shot by the Armed guard at D-3.");
}

TEST(VelloqAwareness, APastSelfThatStepsOutOfLineIsMissed) {
    World w(kYard);
    w.s().flow.mission = 3;
    w.addNpc("Armed guard", 4, 3, kUp);
    const int past = w.addPastSelf(3, 3, 0, 5, kStandStill);
    // Self timelines are indexed by tick first and then by self, the reverse of the character
    // timelines. The action at tick 0 and the position at tick 1 describe the same step, so both
    // are changed together.
    w.s().selves.selfact[0][past] = kUp;  // replays a step up, out of the line
    w.s().selves.selfy[1][past] = 2;
    w.game().stuffcheck();
    // Without the aim to the left there is no shot to miss, so the test stops here if it is
    // absent.
    ASSERT_EQ(
        w.messages().at(0),
        "The Armed guard at D-3 has turned to aim at a previous version of you.  He is about "
        "to shoot, left!  Anyone, standing in a line left of him on the next tick, will die.");
    w.game().wait();
    // A death ends the mission and sets it to 0, as the doorway test below shows; an unchanged 3
    // means nobody was hit.
    EXPECT_EQ(w.s().flow.mission, 3);
    // At tick 1 the past self is at (3,2), so the bullet runs along row 3 from column 4 until it
    // meets the wall in column 1, A-3.
    EXPECT_EQ(w.messages().at(0), "The Armed guard at D-3 fired a bullet into the wall at A-3.");
}

TEST(VelloqAwareness, AimingAtTheLastTicksWritesNothingBeyondTheTimeline) {
    // Aiming also writes the two ticks after it. From kLastTick - 1 only one of them exists, and
    // from kLastTick neither does.
    for (int last : {kLastTick - 1, kLastTick}) {
        World w(kYard);
        w.s().clock.tick = last;
        const int guard = w.addNpc("Armed guard", 4, 3, kUp);
        w.placeSelf(4, 2);
        w.game().stuffcheck();
        EXPECT_EQ(w.s().npcs.npcstate[guard][last], kAiming);
        if (last < kLastTick) {
            EXPECT_EQ(w.s().npcs.npcstate[guard][last + 1], kJustFired);
        }
    }
}

// A switch room: the switch at B-2, its door at D-3 between two rooms.
const std::vector<std::string> kSwitchRoom = {"#######",  //
                                              "#s...,#",  //
                                              "#,,c,,#",  //
                                              "#,,,,@#",  //
                                              "#######"};

TEST(VelloqLinks, ADoorOpensWhileASelfHoldsTheSwitchAndSpeaksOnlyOnChange) {
    World w(kSwitchRoom);
    // The switch position comes first, then the door position.
    w.addLink(2, 2, 4, 3);
    w.placeSelf(2, 2);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages().at(0), "The door at D-3 has just been opened.");
    EXPECT_EQ(w.s().map.tiles[4][3], kOpenDoor);
    // The switch is still held, so the door stays as it was and must not be announced again.
    w.game().wait();
    for (const std::string& m : w.messages()) EXPECT_EQ(m.find("The door"), std::string::npos);
    // The step leaves the switch for (3,2), and the same turn closes the door.
    w.game().step(kRight);
    EXPECT_EQ(w.messages().at(0), "The door at D-3 has just closed.");
    EXPECT_EQ(w.s().map.tiles[4][3], kClosedDoor);
}

TEST(VelloqLinks, ASelfInTheDoorwayWhenItClosesIsSmashed) {
    const std::string smashed =
        "You have been smashed by one of the building's large steel doors.  In time, they will be "
        "able to clean you up, but some poor janitor is going to have a rough day.  Game over.  "
        "Main menu.";
    for (bool pastInDoor : {false, true}) {
        World w(kSwitchRoom);
        w.s().flow.mission = 3;
        w.addLink(2, 2, 4, 3);
        // The door has to start open, for a self is smashed only when it closes on him. The switch
        // is held at tick 0 and free at tick 1, so the wait brings the closing.
        w.s().map.tiles[4][3] = kOpenDoor;
        w.addPastSelf(2, 2, 0, 0);  // holds the switch, then is gone
        if (pastInDoor) {
            w.addPastSelf(4, 3, 0, 5);
        } else {
            w.placeSelf(4, 3);
        }
        w.game().wait();
        // The ending is spoken once, whichever self stood in the doorway, and mission 0 means that
        // no game is running.
        EXPECT_EQ(w.said, std::vector<std::string>{smashed});
        EXPECT_EQ(w.s().flow.mission, 0);
    }
}

TEST(VelloqLinks, CharactersOnAnyClosedDoorAreCrushed) {
    World w(kSwitchRoom);
    w.addLink(2, 2, 4, 3);
    // Nobody holds the switch, so this open door closes within the check itself and crushes
    // whoever stands there in the same pass.
    w.s().map.tiles[4][3] = kOpenDoor;
    w.s().map.tiles[6][2] = kClosedDoor;  // a door no link names
    const int walker = w.addNpc("Scientist", 4, 3, kUp);
    const int other = w.addNpc("Guard", 6, 2, kUp);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages().at(0), "The door at D-3 has just closed.");
    EXPECT_EQ(w.messages().at(1), "The Scientist at D-3 was just crushed by the large steel door.");
    EXPECT_EQ(w.messages().at(2), "The Guard at F-2 was just crushed by the large steel door.");
    // Death is written through to the end of the timeline, so no later tick shows the character
    // alive.
    EXPECT_EQ(w.s().npcs.npcstate[walker][kLastTick], kDead);
    EXPECT_EQ(w.s().npcs.npcstate[other][kLastTick], kDead);
}

// The guard stands on a closed door and still lives: with no link at all the crushing is skipped
// too, unlike the test above, where one link was enough to bring it to every closed door.
TEST(VelloqLinks, WithoutLinksNoDoorIsTouched) {
    World w(kSwitchRoom);
    const int guard = w.addNpc("Guard", 4, 3, kUp);
    w.game().stuffcheck();
    EXPECT_EQ(w.s().map.tiles[4][3], kClosedDoor);
    EXPECT_EQ(w.s().npcs.npcstate[guard][0], kAlive);
}

}  // namespace
}  // namespace velloq::test
