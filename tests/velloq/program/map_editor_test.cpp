// The switched-off map editor's grid operations and the one-shot sound pool.
#include "velloq/program/map_editor.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/common/fakes.h"
#include "velloq/program/one_shot_sounds.h"

namespace velloq {
namespace {

// Builds the map that the editor tests start from: three columns by two rows, with named tiles in
// opposite corners, a start position, one character and one switch-to-door link. Each of those
// tests makes its own copy, changes it through insertcolumn, insertrow or editTileKey, and reads
// the tables back. The sound pool test at the end uses none of this and judges OneShotSounds by
// the log of a fake device.
std::unique_ptr<State> smallMap() {
    auto s = std::make_unique<State>();
    s->map.mapw = 3;
    s->map.maph = 2;
    s->map.tiles[1][1] = kWall;
    s->map.roomname[1][1] = "wall";
    s->map.tiles[3][2] = kComputer;
    s->map.roomname[3][2] = "the lab";
    s->map.startx = 2;
    s->map.starty = 2;
    s->npcs.npccount = 1;
    s->npcs.npcx[1][500] = 3;
    s->npcs.npcgox[1][500] = 1;
    s->npcs.npcy[1][500] = 2;
    s->npcs.npcgoy[1][500] = 1;
    s->links.linkcount = 1;
    s->links.switchx[1] = 1;
    s->links.switchy[1] = 2;
    s->links.doorx[1] = 3;
    s->links.doory[1] = 1;
    return s;
}

TEST(MapEditor, InsertedColumnMovesEverythingRight) {
    auto s = smallMap();
    ASSERT_TRUE(insertcolumn(*s));
    EXPECT_EQ(s->map.mapw, 4);
    EXPECT_EQ(s->map.tiles[2][1], kWall);
    EXPECT_EQ(s->map.roomname[2][1], "wall");
    EXPECT_EQ(s->map.tiles[4][2], kComputer);
    EXPECT_EQ(s->map.roomname[4][2], "the lab");
    // The new column comes in at the left edge and must be blank. If the old wall stayed at (1,1),
    // it would stand there as well as at (2,1).
    EXPECT_EQ(s->map.tiles[1][1], kFloor);
    EXPECT_EQ(s->map.roomname[1][1], "");
    EXPECT_EQ(s->map.startx, 3);
    // The character's position is set at index 500 of its timeline, so a shift that touched only
    // the first entry would fail here.
    EXPECT_EQ(s->npcs.npcx[1][500], 4);
    EXPECT_EQ(s->npcs.npcgox[1][500], 2);
    EXPECT_EQ(s->npcs.npcy[1][500], 2);
    EXPECT_EQ(s->links.switchx[1], 2);
    EXPECT_EQ(s->links.doorx[1], 4);
    EXPECT_EQ(s->links.doory[1], 1);
}

TEST(MapEditor, InsertedRowMovesEverythingDown) {
    auto s = smallMap();
    ASSERT_TRUE(insertrow(*s));
    EXPECT_EQ(s->map.maph, 3);
    EXPECT_EQ(s->map.tiles[1][2], kWall);
    EXPECT_EQ(s->map.tiles[3][3], kComputer);
    EXPECT_EQ(s->map.roomname[3][3], "the lab");
    EXPECT_EQ(s->map.tiles[1][1], kFloor);
    EXPECT_EQ(s->map.starty, 3);
    // Both the position and the npcgoy target move down: 2 becomes 3 and 1 becomes 2.
    EXPECT_EQ(s->npcs.npcy[1][500], 3);
    EXPECT_EQ(s->npcs.npcgoy[1][500], 2);
    EXPECT_EQ(s->links.switchy[1], 3);
    EXPECT_EQ(s->links.doory[1], 2);
}

TEST(MapEditor, GridStopsGrowingAtTheTables) {
    auto s = smallMap();
    s->map.mapw = kMapLimit;
    s->map.maph = kMapLimit;
    EXPECT_FALSE(insertcolumn(*s));
    EXPECT_FALSE(insertrow(*s));
    // The start is still at 2, so the refused insert did not shift it first.
    EXPECT_EQ(s->map.startx, 2);
}

TEST(MapEditor, TileKeysSetTheCursorTile) {
    auto s = smallMap();
    s->cursor = {2, 1};
    // All cases write the same tile, (2,1). Floor comes after wall, so that its key has something
    // to change.
    const struct {
        int key, shift, tile;
    } cases[] = {{'2', 0, kWall},     {'1', 0, kFloor},    {'8', 0, kClosedDoor},
                 {'8', 1, kOpenDoor}, {'9', 0, kComputer}, {'0', 0, kSwitch}};
    for (const auto& c : cases) {
        EXPECT_TRUE(editTileKey(*s, c.key, c.shift));
        EXPECT_EQ(s->map.tiles[2][1], c.tile) << c.key << " " << c.shift;
    }
    // smallMap already holds character 1, so the new one becomes number 2, placed at the cursor.
    EXPECT_TRUE(editTileKey(*s, '5', 0));
    EXPECT_EQ(s->npcs.npccount, 2);
    EXPECT_EQ(s->npcs.npcstate[2][0], kAlive);
    EXPECT_EQ(s->npcs.npcface[2][0], kLeft);
    EXPECT_EQ(s->npcs.npcx[2][0], 2);
    EXPECT_TRUE(editTileKey(*s, '7', 0));
    // The start was at (2,2) and the cursor is at (2,1), so only the y value shows the move.
    EXPECT_EQ(s->map.startx, 2);
    EXPECT_EQ(s->map.starty, 1);
    EXPECT_EQ(s->selves.selfy[0][0], 1);
    EXPECT_FALSE(editTileKey(*s, 'Q', 0));
}

TEST(OneShotSounds, RotatesOverSlotsTwoToSixteenLoadingOnlyNewFiles) {
    testing_fakes::FakeSoundDevice device;
    common::SoundSlots slots(device, kVelloqSoundSlots);
    OneShotSounds sounds(slots);
    // Fifteen sounds fill slots 2 to 16, so the next one has to wrap round.
    for (int i = 0; i < 15; ++i) sounds.makesound("a.wav", -500, 0);
    EXPECT_EQ(sounds.soundslot(), 16);
    device.log.clear();
    sounds.makesound("a.wav", -300, 2000);  // back to slot 2, which holds a.wav
    EXPECT_EQ(sounds.soundslot(), 2);
    EXPECT_EQ(device.log, (std::vector<std::string>{"2 volume -300", "2 pan 2000", "2 play once"}));
    device.log.clear();
    sounds.makesound("b.wav", 0, 0);
    EXPECT_EQ(sounds.soundslot(), 3);
    ASSERT_FALSE(device.log.empty());
    // Slot 3 still holds a.wav from the first round, so the new file must be loaded before
    // anything else.
    EXPECT_EQ(device.log.front(), "3 load b.wav");
}

}  // namespace
}  // namespace velloq
