/*
 * Presses one key at a time on the 7 by 6 field and checks what cursorKeys leaves in the shared
 * game state and the phrase queue. A step shows in the cursor tile, the menu position, the virtual
 * mouse and the speech together. All presses go through press(), which also demands that the key
 * is passed on. The cursor starts at (2,2) unless a test writes another tile first.
 */
#include "turvane/shell/cursor_keys.h"

#include "tests/turvane/explore/explore_fixture.h"

namespace turvane::explore_test {
namespace {

using Strings = std::vector<std::string>;

class CursorKeysTest : public ExploreFixture {
  protected:
    CursorKeysTest() { setUpGame(); }
    void press(int KeyCode) { EXPECT_EQ(cursorKeys(services, KeyCode), KeyFlow::Continue); }
};

TEST_F(CursorKeysTest, AStepOntoATowerSelectsItAndSpeaksOnlyTheTile) {
    placeTower(1, towers::kCannon, 3, 2);
    state.menu = MenuPosition{menus::kUpgrade, 2};
    state.cursor.mousevx = 100;
    press(keys::kRight);
    EXPECT_EQ(state.cursor.cursorx, 3);
    EXPECT_EQ(state.cursor.selectedtower, 1);
    EXPECT_EQ(state.menu, (MenuPosition{menus::kTower, 0}));
    EXPECT_EQ(state.cursor.lastcursorx, -1);
    // One column is 500 / 7, about 71.4 virtual pixels, so the key step takes 100 to about 171.4.
    EXPECT_DOUBLE_EQ(state.cursor.mousevx, 100 + 500.0 / 7);
    EXPECT_EQ(pointer.log, Strings{"move 512 384"});
    // Letters start at column 2, so column 3 is b; rows are counted from the bottom, 6 - 2 = 4.
    EXPECT_EQ(queued(), (Strings{"b.wav 5", "4.wav 5"}));
}

TEST_F(CursorKeysTest, BorderTilesAndGridOffAreSilent) {
    phrases.say("welcome.wav", 30);
    press(keys::kUp);  // onto the border row
    EXPECT_EQ(state.cursor.cursory, 1);
    EXPECT_EQ(state.menu, (MenuPosition{menus::kBuild, 0}));
    state.settings.gridoff = 1;
    press(keys::kDown);
    press(keys::kDown);
    EXPECT_EQ(state.cursor.cursory, 3);
    EXPECT_EQ(queued(), Strings{"welcome.wav 30"});
}

TEST_F(CursorKeysTest, PressingPastTheBorderBumpsWithStatic) {
    state.cursor.cursorx = 1;
    state.cursor.mousevx = 40;
    state.menu = MenuPosition{menus::kBuild, 3};
    phrases.say("welcome.wav", 30);
    phrases.setSaydelay(5);
    press(keys::kLeft);
    EXPECT_EQ(state.cursor.cursorx, 1);
    EXPECT_EQ(state.cursor.mousevx, 40);
    EXPECT_EQ(state.menu, (MenuPosition{menus::kBuild, 0}));
    EXPECT_EQ(queued(), Strings{"static.wav 18"});
    EXPECT_EQ(phrases.saydelay(), 0);

    state.cursor.cursory = 6;
    press(keys::kDown);
    EXPECT_EQ(state.cursor.cursory, 6);
    // The second bump replaces the static still queued, so the sounds do not pile up.
    EXPECT_EQ(queued(), Strings{"static.wav 18"});
}

TEST_F(CursorKeysTest, ACursorBeyondASmallerMapComesBackToItsEdge) {
    state.cursor.cursorx = 15;
    state.cursor.cursory = 4;
    // 15 - 1 is still past the 7 columns, so the step ends at 7.
    press(keys::kLeft);
    EXPECT_EQ(state.cursor.cursorx, 7);
    state.cursor.cursory = 20;
    press(keys::kRight);
    EXPECT_EQ(state.cursor.cursorx, 7);
    EXPECT_EQ(state.cursor.cursory, 6);
}

TEST_F(CursorKeysTest, CtrlClicksAtTheCursorAndPassesTheKeyOn) {
    state.cursor.cursorx = 4;
    state.cursor.cursory = 5;
    press(keys::kCtrl);
    EXPECT_EQ(queued(), Strings{"thisiswater.wav 1"});
    EXPECT_EQ(phrases.saydelay(), 1);
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
}

}  // namespace
}  // namespace turvane::explore_test
