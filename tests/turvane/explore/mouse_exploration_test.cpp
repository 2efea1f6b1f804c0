/*
 * Moves and clicks a mouse whose real pointer is put back to the screen centre, (512,384), after a
 * movement, so what counts is the distance from there. MouseExplorer adds that distance to a
 * virtual position running from 0 to 500 each way, and tileOfMouse turns the result into a column
 * or row. A new inner tile changes the cursor, menu and speech, while a border tile gives a bump.
 * Clicks go through the free function Form_MouseDown, which describes the tile under the cursor.
 */
#include "turvane/shell/mouse_exploration.h"

#include <algorithm>
#include <functional>

#include "tests/turvane/explore/explore_fixture.h"

namespace turvane::explore_test {
namespace {

using Strings = std::vector<std::string>;

// The scale is 100 parts a column, so tx is v * 1200 / 500 = 2.4v. 41.2 gives 98.88 and stays in
// column 0, while 41.25 gives 99 and is already column 1. Because a column starts one part early,
// 500 / 6 lands in column 2 even if it rounds to just under 200.
TEST(TileOfMouse, ColumnsSplitTheMouseAreaEvenly) {
    struct Case {
        double v;
        int column;
    };
    // 12 columns over 500 pixels: column c covers tx from 100c - 1 to 100c + 98.
    const Case cases[] = {{0, 0},         {41.2, 0},   {41.25, 1},  {82.5, 1},
                          {500.0 / 6, 2}, {124.57, 2}, {124.59, 3}, {458.33, 11},
                          {499.5, 11},    {499.6, 12}, {500, 12}};
    for (const Case& c : cases) EXPECT_EQ(tileOfMouse(c.v, 0, 500, 12), c.column) << c.v;
}

class MouseTest : public ExploreFixture {
  protected:
    // The virtual position must agree with the cursor at (2,2): a mismatch would make the first
    // small movement jump to another tile.
    MouseTest() {
        setUpGame();
        state.cursor.mousevx = 500.0 / 7 * 2;  // the west edge of column 2
        state.cursor.mousevy = 500.0 / 6 * 2;  // the north edge of row 2
    }
    void moveBy(int dx, int dy) { explorer.Form_MouseMove(services, {512 + dx, 384 + dy}); }

    MouseExplorer explorer;
};

TEST_F(MouseTest, ANewTileHushesSpeechAndSpeaksItsCoordinates) {
    phrases.say("welcome.wav", 30);
    phrases.setSaydelay(9);
    state.menu = MenuPosition{menus::kMap, 3};
    moveBy(72, 0);
    EXPECT_EQ(state.cursor.cursorx, 3);
    EXPECT_EQ(state.cursor.cursory, 2);
    EXPECT_EQ(state.menu, (MenuPosition{menus::kBuild, 0}));
    EXPECT_EQ(queued(), (Strings{"b.wav 5", "4.wav 5"}));
    EXPECT_EQ(pointer.log, Strings{"move 512 384"});
    // The cursor sounds follow: land here, path to the south.
    EXPECT_EQ(slots.soundfiles(slots::kCursorTile), kSounds + "/land1.wav");
    EXPECT_EQ(slots.soundfiles(slots::kSouthTile), kSounds + "/path.wav");

    moveBy(1, 0);  // the same tile: nothing said
    EXPECT_EQ(queued(), (Strings{"b.wav 5", "4.wav 5"}));
}

TEST_F(MouseTest, WestBumpsAtOnceEastOnlyAfterAlmostATile) {
    // 142.9 - 1 scales to 198.6 with 7 columns, under the 199 where column 2 starts, so one pixel
    // reaches the border.
    moveBy(-1, 0);
    EXPECT_EQ(state.cursor.cursorx, 2);
    EXPECT_DOUBLE_EQ(state.cursor.mousevx, 500.0 / 7 * 2);
    EXPECT_EQ(queued(), Strings{"static.wav 18"});
    EXPECT_EQ(pointer.log.size(), 2u);  // parked once for the movement, once for the bump

    phrases.clear();
    moveBy(500, 0);  // far onto the east border
    EXPECT_EQ(state.cursor.cursorx, 6);
    // The bump sets the position back to the west edge of the last inner column, which is why
    // nearly a whole tile fits before the next bump.
    EXPECT_DOUBLE_EQ(state.cursor.mousevx, 500.0 / 7 * 6);
    EXPECT_EQ(queued(), Strings{"static.wav 18"});
    phrases.clear();
    moveBy(70, 0);  // 71.4 pixels make a column: still on column 6
    EXPECT_EQ(state.cursor.cursorx, 6);
    EXPECT_TRUE(queued().empty());
}

TEST_F(MouseTest, AMenuThatIgnoresTheMouseKeepsEverything) {
    for (int menu : {menus::kMain, menus::kDifficulty, menus::kSave}) {
        state.menu = MenuPosition{menu, 2};
        moveBy(100, 100);
        EXPECT_EQ(state.cursor.cursorx, 2);
        EXPECT_EQ(state.menu, (MenuPosition{menu, 2}));
        // The log is not cleared between rounds, so a parking in an earlier menu would show too.
        EXPECT_TRUE(pointer.log.empty());
    }
    state.menu = MenuPosition{menus::kPlaying, 0};
    state.map.mapwidth = 0;  // no map set up: nothing either
    moveBy(100, 0);
    EXPECT_TRUE(pointer.log.empty());
}

TEST_F(MouseTest, MovementsThatArriveWhileParkingNestOnlyOneDeep) {
    // A pointer that the player keeps moving: every parking is followed at
    // once by another movement event.
    struct RestlessPointer : testing_fakes::FakePointer {
        std::function<void()> onPark;
        void setPosition(int x, int y) override {
            FakePointer::setPosition(x, y);
            if (onPark) onPark();
        }
    };
    RestlessPointer restless;
    restless.at = {512, 384};
    platform::Platform withRestless{scheduler, device,   voices,  screenReader,
                                    keySynth,  internet, dialogs, restless,
                                    process,   window,   random,  readerPresence};
    KeyServices restlessServices{state,  sounds, wait, withRestless, &gameTick,
                                 topTen, fetch,  "",   nullptr};
    // depth counts the movements being handled at the same time, and deepest keeps the highest
    // count; left limits the movements queued by parking so that the test ends.
    int depth = 0, deepest = 0, left = 500;
    std::function<void()> move = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        explorer.Form_MouseMove(restlessServices, {513, 384});
        --depth;
    };
    restless.onPark = [&] {
        // The event is due at once, so it can run inside the movement that is still parking.
        if (left-- > 0) loop.events.emplace(loop.now, move);
    };
    move();
    EXPECT_LE(deepest, 2);
    // 500 parkings take left to 0; it turns negative only when one more parking finds nothing left
    // to queue.
    EXPECT_LT(left, 0);  // every movement was handled
}

TEST_F(MouseTest, LeftClickDescribesTheTowerInTheHighestSlot) {
    placeTower(1, towers::kRifle, 3, 2);
    placeTower(2, towers::kMicrowave, 3, 2);
    // The spoken order is damagelevel, rangelevel, roflevel: 3, then 1 from placeTower, then 2.
    state.towers[2].damagelevel = 3;
    state.towers[2].roflevel = 2;
    state.cursor.cursorx = 3;
    Form_MouseDown(services, mousebuttons::kLeft);
    EXPECT_EQ(state.cursor.selectedtower, 2);
    EXPECT_EQ(state.menu, (MenuPosition{menus::kTower, 0}));
    const Strings said = queued();
    ASSERT_GE(said.size(), 7u);
    EXPECT_EQ(Strings(said.begin(), said.begin() + 7),
              (Strings{"microwavetower.wav 14", "level.wav 8", "3.wav 5", "dash.wav 8", "1.wav 5",
                       "dash.wav 8", "2.wav 5"}));
    EXPECT_EQ(said[7], "thistowerdoes.wav 14");  // then its stats
}

TEST_F(MouseTest, LeftClickNamesTheTerrainAndRightClickTheTile) {
    struct Case {
        int x, y;
        std::string phrase;
    };
    const Case cases[] = {{2, 2, "thisisland.wav 1"},    {2, 3, "thisispathstart.wav 1"},
                          {6, 3, "thisispathend.wav 1"}, {4, 3, "thisispath.wav 1"},
                          {4, 5, "thisiswater.wav 1"},   {1, 4, "thisisedge.wav 1"}};
    for (const Case& c : cases) {
        state.cursor.cursorx = c.x;
        state.cursor.cursory = c.y;
        Form_MouseDown(services, mousebuttons::kLeft);
        EXPECT_EQ(queued(), Strings{c.phrase});
        EXPECT_EQ(phrases.saydelay(), 1);
    }
    // Unlike a step onto a new tile, a right click leaves the menu item alone.
    state.menu.menuitem = 4;
    Form_MouseDown(services, mousebuttons::kRight);
    EXPECT_EQ(queued(), Strings{"2.wav 5"});  // column 1 has no letter
    EXPECT_EQ(state.menu, (MenuPosition{menus::kBuild, 4}));
}

TEST_F(MouseTest, ClicksAreIgnoredInEveryMenuAndDuringAWait) {
    phrases.say("welcome.wav", 30);
    for (int menu = menus::kMain; menu <= menus::kTopTen; ++menu) {
        state.menu = MenuPosition{menu, 1};
        Form_MouseDown(services, mousebuttons::kLeft);
        EXPECT_EQ(state.menu.menustate, menu);
    }
    EXPECT_EQ(queued(), Strings{"welcome.wav 30"});
}

}  // namespace
}  // namespace turvane::explore_test
