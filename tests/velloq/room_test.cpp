// The room description, the tick report and the description of one tile.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velloq::test {
namespace {

// Twelve tiles of "the room" with an open door on its right edge.
const std::vector<std::string> kTwelve = {"######",  //
                                          "#@...#",  //
                                          "#....o",  //
                                          "#....#",  //
                                          "######"};
// Three rows of four floor tiles make 12; the door is listed but not counted. The double spaces at
// both ends are part of the message.
const std::string kTwelveSize = "  The room is 12 tiles in size.  Open door at F-3.  ";

// The cursor is at C-2 and the self at B-2: the report ends with the cursor's place, not the
// self's.
TEST(VelloqRoom, AnUnnamedTileHasNoDescription) {
    World w({"###", "#@,", "###"});
    w.s().map.roomname[2][2] = "";
    w.s().cursor = {3, 2};
    w.game().stuffcheck();
    EXPECT_TRUE(w.messages().empty());
    EXPECT_EQ(w.last(), "tick 0.  no messages.  C-2");
    EXPECT_EQ(w.s().flow.lastroom, "");
}

// With nobody else present, the room's name and its size form one message, and a lone message is
// spoken in full instead of being counted.
TEST(VelloqRoom, AnEmptyRoomIsOneMessageSpokenWhole) {
    World w(kTwelve);
    w.game().stuffcheck();
    const std::string message = "You are in the room." + kTwelveSize;
    EXPECT_EQ(w.messages(), std::vector<std::string>{message});
    EXPECT_EQ(w.last(), "tick 0.  " + message + "  B-2");
    EXPECT_EQ(w.s().flow.lastroom, "the room");
}

// People split the description in two: they join the opening sentence, and size and features
// become a second message. The report then gives just the count.
TEST(VelloqRoom, ThePeopleInTheRoomLeadTheDescription) {
    World w(kTwelve);
    w.addNpc("Guard", 4, 3, kLeft);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages(),
              (std::vector<std::string>{
                  "You are in the room. There is a Guard at D-3, facing left.  ", kTwelveSize}));
    EXPECT_EQ(w.last(), "tick 0.  2 messages.  B-2");
}

// A destination adds one phrase for each axis on which it differs, sideways first. The guard goes
// from D-3 to C-3 and gets one; the scientist goes from E-4 to D-3 and gets left, then up.
TEST(VelloqRoom, WalkersSayWhereTheyGoWithoutTheirNameAgain) {
    World w(kTwelve);
    w.addNpc("Guard", 4, 3, kLeft, 3, 3);
    w.addNpc("Scientist", 5, 4, kUp, 4, 3);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages().at(0),
              "You are in the room. There are 2 people here.  Guard at D-3, facing left.   at D-3, "
              "who is walking left.  Scientist at E-4, facing up.   at E-4, who is walking left.   "
              "at E-4, who is walking up.  ");
}

// The groups are separate messages, and the opening sentence goes to the first group that has
// anyone in it, here the dead. Those outside the room or absent at tick 3 are left out of the
// counts.
TEST(VelloqRoom, TheDeadAndThePastSelvesFollowInTheirOwnGroups) {
    World w(kTwelve);
    w.s().clock.tick = 3;
    w.placeSelf(2, 2);
    w.addNpc("Guard", 5, 4, kUp, -1, -1, kDead);
    w.addNpc("Guard", 4, 3, kUp, -1, -1, kDead);
    w.addNpc("Guard", 9, 9, kUp, -1, -1, kDead);  // elsewhere
    w.addPastSelf(3, 4, 0, 3, kJumpAway);
    w.addPastSelf(5, 2, 5, 9);  // absent now, though its place is in the room
    w.game().stuffcheck();
    EXPECT_EQ(w.messages(),
              (std::vector<std::string>{
                  "You are in the room. There are 2 dead people here.  Dead Guard at E-4.  Dead "
                  "Guard at D-3.  ",
                  " There is A, you, is preparing to jump through time at C-4.  ", kTwelveSize}));
}

TEST(VelloqRoom, PastSelvesSayWhatTheyAreAboutToDo) {
    // Indexed by action number: 0 stands still, 1 to 4 walk up, down, left and right, 5 jumps, and
    // 6 to 9 attack in the same four directions.
    const char* pieces[] = {
        "A, you, is standing still at C-4.  ",
        "A, you, at C-4, is preparing to walk up.  ",
        "A, you, at C-4, is preparing to walk down.  ",
        "A, you, at C-4, is preparing to walk left.  ",
        "A, you, at C-4, is preparing to walk right.  ",
        "A, you, is preparing to jump through time at C-4.  ",
        "A, you, at C-4, is preparing to attack a guard above him.  ",
        "A, you, at C-4, is preparing to attack a guard below him.  ",
        "A, you, at C-4, is preparing to attack a guard left of him.  ",
        "A, you, at C-4, is preparing to attack a guard right of him.  ",
    };
    for (int action = 0; action <= kLastAction; ++action) {
        // A fresh world for each action keeps the first message that of the action under test.
        World w(kTwelve);
        w.addPastSelf(3, 4, 0, 3, action);
        w.addPastSelf(4, 4, 0, 3);
        w.placeSelf(2, 2);
        w.game().stuffcheck();
        EXPECT_EQ(w.messages().at(0),
                  std::string("You are in the room. There are 2 other instances "
                              "of you here.  ") +
                      pieces[action] + "A, you, is standing still at D-4.  ");
    }
}

// Standing on the door at F-3 replaces the whole description: neither the size nor the features of
// the room beside it are given.
TEST(VelloqRoom, AnOpenDoorwayIsJustThat) {
    World w(kTwelve);
    w.placeSelf(6, 3);
    w.game().stuffcheck();
    EXPECT_EQ(w.messages(), std::vector<std::string>{"This is an open doorway."});
}

// From B-2 the neighbours are tried right, left, down, up, so the door at A-2 comes before the one
// at B-1. The computer and the switch are reached later, through column C. Four floor tiles and
// these two make 6.
TEST(VelloqRoom, FeaturesAreListedInTheOrderTheFillFindsThem) {
    World w({"#o###",  //
             "o@.k#",  //
             "#..s#",  //
             "#####"});
    w.game().stuffcheck();
    // The computer and the switch bear the room's name: counted and listed.
    EXPECT_EQ(w.messages().at(0),
              "You are in the room.  The room is 6 tiles in size.  Open door at A-2.  Open door at "
              "B-1.  Computer at D-2.  Door switch at D-3.  ");
}

// The two messages added here and the room description make three: stuffcheck() adds to what is
// already there.
TEST(VelloqRoom, TheReportCountsTheTicksMessages) {
    World w(kTwelve);
    w.s().cursor = {4, 4};
    w.game().addmessage("first");
    w.game().addmessage("second");
    w.game().stuffcheck();
    EXPECT_EQ(w.last(), "tick 0.  3 messages.  D-4");
}

struct Cell {
    World w{{"######",  //
             "#@.so#",  //
             "#.k.c#",  //
             "#,...#",  //
             "######"}};
    // Moves the cursor and returns what was said. The world stays the same between calls, so
    // characters added by a test remain for the next tile.
    std::string at(int x, int y) {
        w.s().cursor = {x, y};
        w.game().saycell();
        return w.last();
    }
};

TEST(VelloqCell, TheTileItselfWhenNobodyIsThere) {
    Cell c;
    EXPECT_EQ(c.at(3, 2), "C-2, the room");
    EXPECT_EQ(c.at(4, 2), "D-2, the room.  Holding this button keeps a door open.");
    EXPECT_EQ(c.at(5, 2), "E-2, door.  This door is open.");
    EXPECT_EQ(c.at(5, 3), "E-3, door.  This door is closed.");
    // A computer stands here, but unlike the switch it gets no remark of its own.
    EXPECT_EQ(c.at(3, 3), "C-3, the room");
    EXPECT_EQ(c.at(1, 1), "A-1, wall");
    // A comma in the map makes a tile without a name, so nothing follows the separator.
    EXPECT_EQ(c.at(2, 4), "B-4, ");
}

// The current self hides the guard on his tile. Among characters the lowest number wins, dead or
// alive, once empty slots are passed over: the dead guard is named and the living scientist behind
// him is not.
TEST(VelloqCell, ASelfComesFirstThenTheLowestCharacter) {
    Cell c;
    c.w.addNpc("Guard", 2, 2, kUp);
    EXPECT_EQ(c.at(2, 2), "B-2, You are currently here.");
    c.w.addNpc("Guard", 3, 2, kUp, -1, -1, kNoNpc);  // an empty slot
    c.w.addNpc("Guard", 3, 2, kUp, -1, -1, kDead);
    c.w.addNpc("Scientist", 3, 2, kUp);
    EXPECT_EQ(c.at(3, 2), "C-2, There is a dead Guard here.");
    // Five above the step right is the attack to the right, which is worded as moving and
    // attacking at once.
    c.w.addPastSelf(4, 3, 0, 2, kRight + 5);
    EXPECT_EQ(c.at(4, 3), "D-3, This is another you, who is moving right to attack someone.");
    c.w.addPastSelf(3, 4, 1, 2, kUp);  // not yet arrived
    EXPECT_EQ(c.at(3, 4), "C-4, the room");
}

// Facing and walking are told separately: the first guard faces left but goes to B-3, left and up.
// A destination equal to his own tile, D-4, means he is not walking.
TEST(VelloqCell, ACharacterIsDescribedByItsState) {
    const struct {
        int state, face;
        int gox, goy;
        const char* text;
    } cases[] = {
        {kAlive, kLeft, 2, 3,
         "D-4, Armed guard facing left. who is walking left. who is walking up."},
        {kAlive, kDown, 4, 4, "D-4, Armed guard facing down."},
        {kAiming, kUp, 4, 4, "D-4, Armed guard preparing to shoot up."},
        {kJustFired, kRight, 4, 4, "D-4, Armed guard who just fired his gun, right."},
    };
    for (const auto& k : cases) {
        Cell c;
        c.w.addNpc("Armed guard", 4, 4, k.face, k.gox, k.goy, k.state);
        EXPECT_EQ(c.at(4, 4), k.text);
    }
}

}  // namespace
}  // namespace velloq::test
