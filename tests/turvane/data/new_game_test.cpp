/*
 * Checks what newgame puts into a GameState and what it leaves alone when it refuses. The tests
 * fill in state.choices, point newgame at a scratch folder holding the map, and compare the
 * result. A successful start replaces the running game, the map and the virtual mouse, and moves
 * the real pointer. A refused one returns an error and must leave the game, map, menu and pointer
 * as they were.
 */
#include "turvane/engine/new_game.h"

#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "turvane/engine/map_file.h"

namespace {

using namespace turvane;

// The table follows a pattern: money is 150 less 5 per difficulty step, with 50 more in mode 3,
// and lives are 25 less 5 per step, except for a single life in mode 2. Difficulty 2 in mode 3
// gives 150 - 10 + 50 = 190 and 15 lives.
TEST(NewGame, StartPurseByDifficultyAndMode) {
    const struct {
        int difficulty, mode;
        double money, lives;
    } cases[] = {
        {1, 1, 145, 20}, {1, 2, 145, 1},  {1, 3, 195, 20}, {1, 4, 145, 20}, {1, 5, 145, 20},
        {1, 6, 145, 20}, {2, 1, 140, 15}, {2, 2, 140, 1},  {2, 3, 190, 15}, {2, 4, 140, 15},
        {2, 5, 140, 15}, {2, 6, 140, 15}, {3, 1, 135, 10}, {3, 2, 135, 1},  {3, 3, 185, 10},
        {3, 4, 135, 10}, {3, 5, 135, 10}, {3, 6, 135, 10},
    };
    turvane_test::ScratchFolder folder;
    std::filesystem::copy_file(TURVANE_ASSETS "/map2.txt", folder.file("map2.txt"));
    for (const auto& c : cases) {
        GameState state;
        // The choices take the mode before the difficulty, the reverse of the case table.
        state.choices = {2, c.mode, c.difficulty, purposes::kNewGame};
        platform::Random random;
        testing_fakes::FakePointer pointer;
        ASSERT_FALSE(newgame(state, random, pointer, folder.path()));
        EXPECT_EQ(state.game.money, c.money) << c.difficulty << "/" << c.mode;
        EXPECT_EQ(state.game.lives, c.lives) << c.difficulty << "/" << c.mode;
        EXPECT_EQ(state.game.difficulty, c.difficulty);
        EXPECT_EQ(state.game.gamemode, c.mode);
    }
}

// Each test gets its own scratch folder and state, so a map written by one is not seen by another.
class NewGameTest : public ::testing::Test {
  protected:
    NewGameTest() {
        state.choices = {1, modes::kTraditional, difficulties::kEasy, purposes::kNewGame};
        state.cursor.screenwpx = 1024;
        // The odd height shows the rounding: half of 767 is 383.5, and the pointer is expected at
        // 384.
        state.cursor.screenhpx = 767;
    }
    void writeMap(const std::string& text) {
        turvane_test::writeFile(folder.file("map1.txt"), text);
    }

    turvane_test::ScratchFolder folder;
    GameState state;
    platform::Random random{7};
    testing_fakes::FakePointer pointer;
};

TEST_F(NewGameTest, SetsUpTheRunningGame) {
    // A finished game with towers and a wave, in the game-mode item.
    state.game = {3, 6, 9, 5, 0, 99, 77, 1.5, 1, 1, 0, 0, 0, 40, 12};
    // The menu state has to change to playing, while item 2 has to survive the start.
    state.menu = {menus::kDifficulty, 2};
    // 6 by 5 map: the default field stays beyond it.
    writeMap(
        "6,5,2,3,5,3\n"
        "4,0,4,0,4,0,4,0,4,0\n"
        "4,0,0,0,2,4,0,0,4,0\n"
        "4,0,3,0,2,4,1,0,4,0\n"
        "4,0,0,0,2,4,0,0,4,0\n"
        "4,0,0,0,2,4,0,0,4,0\n"
        "4,0,4,0,4,0,4,0,4,0\n");
    ASSERT_FALSE(newgame(state, random, pointer, folder.path()));
    const RunningGame& g = state.game;
    EXPECT_EQ(g.level, 0);
    EXPECT_EQ(g.waveclock, 0);
    EXPECT_EQ(g.frozen, 0);
    EXPECT_EQ(g.gamefinished, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.towercount, 0);
    EXPECT_EQ(g.monstercount, 0);
    EXPECT_GE(g.gameid, 1);
    EXPECT_LE(g.gameid, 999999);
    EXPECT_EQ(state.menu.menustate, menus::kPlaying);
    EXPECT_EQ(state.menu.menuitem, 2);
    const MapState& m = state.map;
    EXPECT_EQ(m.mapnumber, 1);
    EXPECT_EQ(m.tilemap(0, 0), 0);
    EXPECT_TRUE(m.gamePresent());
    EXPECT_EQ(m.mapwidth, 6);
    EXPECT_EQ(m.mapheight, 5);
    EXPECT_EQ(m.tilemap(3, 2), tiles::kWater);
    EXPECT_EQ(m.pathdir(5, 3), dirs::kEast);
    // The map is 6 by 5, so (8,8) and (12,7) lie outside it and (5,5) inside, on its bottom row.
    EXPECT_EQ(m.tilemap(8, 8), tiles::kLand);  // the default field beyond the map
    EXPECT_EQ(m.tilemap(12, 7), tiles::kEdge);
    EXPECT_EQ(m.tilemap(5, 5), tiles::kEdge);  // the map's own tile over the field's path
    EXPECT_EQ(m.nomaploaded, 0);
    // The virtual mouse on column 2, row mapheight - 1; the pointer at the centre.
    EXPECT_DOUBLE_EQ(state.cursor.mousevx, 500.0 / 6 * 2);
    // One cell is 500 / 6 wide and 500 / 5 high, which puts the mouse at about 166.7 across and
    // 400 down.
    EXPECT_DOUBLE_EQ(state.cursor.mousevy, 500.0 / 5 * 4);
    EXPECT_EQ(pointer.log, (std::vector<std::string>{"move 512 384"}));
}

TEST_F(NewGameTest, ARefusedMapChangesNothing) {
    state.game.money = 77;
    // Taken after the money is set, so a refused start that reset the purse would show up as a
    // difference from 77.
    const GameState before = state;
    // In turn: an empty file, a width above the limit of 21, and an unknown tile code 9 in the
    // centre.
    const std::string bad[] = {"", "22,3,1,1,1,1",
                               "3,3,2,2,2,2\n4,0 4,0 4,0\n4,0 9,0 4,0\n4,0 4,0 4,0"};
    for (const std::string& text : bad) {
        writeMap(text);
        const auto error = newgame(state, random, pointer, folder.path());
        ASSERT_TRUE(error) << text;
        EXPECT_NE(error->find("map1.txt"), std::string::npos) << *error;
    }
    // The folder holds no map5.txt, and after the removal below no map1.txt either, so both calls
    // must return an error.
    state.choices.chosenmap = 5;
    EXPECT_TRUE(newgame(state, random, pointer, folder.path()));
    std::filesystem::remove(folder.file("map1.txt"));
    state.choices.chosenmap = 1;
    EXPECT_TRUE(newgame(state, random, pointer, folder.path()));
    // Compared once, after all the refusals, so a change made by any of them is caught here. The
    // choices are left out because the test itself alters them.
    EXPECT_EQ(state.map, before.map);
    EXPECT_EQ(state.game, before.game);
    EXPECT_EQ(state.menu, before.menu);
    EXPECT_TRUE(pointer.log.empty());
}

}  // namespace
