// The cursor's five looping sounds and the tower lookup that opens the tower
// menu, on the fixture map.
#include "turvane/engine/cursor_sounds.h"

#include <gmock/gmock.h>

#include "tick_fixture.h"

namespace turvane::testing {
namespace {

using ::testing::ElementsAre;

class CursorSoundsTest : public TickFixture {
  protected:
    // Keeps the old position as the last one before setting the new, which lets verifymytile tell
    // an arrival from a stay: moving from (4,3) to (4,3) makes both equal, so it is no arrival.
    void moveCursor(int x, int y) {
        state.cursor.lastcursorx = state.cursor.cursorx;
        state.cursor.lastcursory = state.cursor.cursory;
        state.cursor.cursorx = x;
        state.cursor.cursory = y;
    }
    std::vector<std::string> heldFiles() const {
        std::vector<std::string> files;
        for (int slot = 0; slot <= slots::kSouthTile; ++slot) {
            const std::string& f = slots.soundfiles(slot);
            // Cuts the sounds folder and its slash. An empty slot is handled apart, because substr
            // throws when its start lies past the end.
            files.push_back(f.empty() ? "" : f.substr(kSounds.size() + 1));
        }
        return files;
    }
};

TEST_F(CursorSoundsTest, CursorTileAndNeighboursSoundTheirTerrainNotNeighbouringTowers) {
    state.map.tilemap(6, 3) = tiles::kGrass;
    placeTower(towers::kCannon, 6, 3);
    moveCursor(5, 3);  // a path tile, the cannon east of it
    verifymytile(state, sounds);
    // The slots run cursor, west, east, north, south. The east one has land2.wav, the grass under
    // the cannon, and not the cannon's own sound.
    EXPECT_THAT(heldFiles(),
                ElementsAre("path.wav", "land1.wav", "land2.wav", "path.wav", "path.wav"));
    EXPECT_EQ(state.cursor.selectedtower, 0);
    // Each slot is loaded with its fixed pan and volume and starts looping.
    EXPECT_THAT(soundLog(),
                ::testing::IsSupersetOf({"0 0 load path.wav", "0 0 pan 0", "0 0 volume -1000",
                                         "0 0 play loop", "0 2 load land2.wav", "0 2 pan 7000",
                                         "0 2 volume -2700", "0 2 play loop"}));
}

TEST_F(CursorSoundsTest, NextToTheEdgeTheEdgeIsHeard) {
    moveCursor(2, 3);
    verifymytile(state, sounds);
    EXPECT_EQ(slots.soundfiles(slots::kWestTile), snd("static.wav"));
}

TEST_F(CursorSoundsTest, NothingChangedMeansNothingReloadedOrRestarted) {
    moveCursor(4, 3);
    verifymytile(state, sounds);
    // Empties the log of the first call's loads, so that an empty log afterwards proves the second
    // call touched no slot.
    soundLog();
    verifymytile(state, sounds);
    EXPECT_TRUE(soundLog().empty());
}

TEST_F(CursorSoundsTest, TowerOnTheCursorIsHeardAndOpensTheTowerMenuOnArrival) {
    placeTower(towers::kFrost, 4, 3);
    moveCursor(4, 3);
    verifymytile(state, sounds);
    EXPECT_EQ(slots.soundfiles(slots::kCursorTile), snd("frosttower.wav"));
    EXPECT_EQ(state.cursor.selectedtower, 1);
    EXPECT_EQ(state.menu.menustate, menus::kTower);
    EXPECT_EQ(state.menu.menuitem, 0);

    // A move within the same tile leaves the menu as the player set it.
    state.menu.menustate = menus::kUpgrade;
    state.menu.menuitem = 2;
    // Last and current position are now both (4,3), so the tower is still found but the menu is
    // not opened again.
    moveCursor(4, 3);
    verifymytile(state, sounds);
    EXPECT_EQ(state.menu.menustate, menus::kUpgrade);
    EXPECT_EQ(state.menu.menuitem, 2);

    // Sold: the terrain comes back and the menu is left alone.
    state.towers[1].towertype = towers::kFree;
    state.menu.menustate = menus::kBuild;
    verifymytile(state, sounds);
    EXPECT_EQ(slots.soundfiles(slots::kCursorTile), snd("land1.wav"));
    EXPECT_EQ(state.cursor.selectedtower, 0);
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
}

TEST_F(CursorSoundsTest, LookupFindsTheHighestSlotOnTheTile) {
    placeTower(towers::kRifle, 4, 3);
    placeTower(towers::kSniper, 4, 3);
    // Slot 3 is the highest in use but stands on another tile, so the answer 2 shows that the
    // lookup checks the tile as well as the order.
    placeTower(towers::kCannon, 6, 3);
    state.cursor.cursorx = 4;
    state.cursor.cursory = 3;
    EXPECT_EQ(towerOnCursor(state), 2);
}

TEST_F(CursorSoundsTest, ArrowKeyOntoATowerOpensTheTowerMenu) {
    placeTower(towers::kRifle, 4, 3);
    state.cursor.cursorx = 4;
    state.cursor.cursory = 3;
    // No tile has the position -1, so the cursor counts as having just arrived at (4,3).
    state.cursor.lastcursorx = state.cursor.lastcursory = -1;
    state.menu.menuitem = 4;
    isthereatower(state);
    EXPECT_EQ(state.cursor.selectedtower, 1);
    EXPECT_EQ(state.menu.menustate, menus::kTower);
    EXPECT_EQ(state.menu.menuitem, 0);
    // The lookup sets the selection and the menu but makes no sound call; the sounds are left to
    // verifymytile.
    EXPECT_TRUE(device.log.empty());
}

TEST_F(CursorSoundsTest, RunningWaveKeepsTheMenuThePlayerIsIn) {
    placeTower(towers::kRifle, 4, 3);
    state.cursor.cursorx = 4;
    state.cursor.cursory = 3;
    state.cursor.lastcursorx = state.cursor.lastcursory = -1;  // arrived by arrow key
    // Deals with the arrival before the wave runs; the timer ticks below must not take it for a
    // new one.
    isthereatower(state);
    state.game.level = 1;
    state.game.waveclock = 6;
    placeMonster(1, 7, 4, 0, 0, 100, 0);  // far from the cursor
    for (int menustate : {menus::kUpgrade, menus::kMain}) {
        state.menu.menustate = menustate;
        state.menu.menuitem = 1;
        gameTick.Timer2_Timer();
        EXPECT_EQ(state.menu.menustate, menustate);
        EXPECT_EQ(state.menu.menuitem, 1);
        // The lookup above loads no sound, so this file shows that the tick did reach the cursor's
        // sounds; without it the menu checks could pass with nothing done.
        EXPECT_EQ(slots.soundfiles(slots::kCursorTile), snd("rifletower.wav"));
    }
}

TEST_F(CursorSoundsTest, MonsterSoundGivesWayToTheTerrainWithItsFixedVolume) {
    moveCursor(4, 3);
    slots.setsound(slots::kCursorTile, snd("ogre1.wav"));
    // The monster's volume must not stay behind: if just the file were changed, the terrain would
    // play at 0 and not at its fixed -1000.
    slots.setvol(slots::kCursorTile, 0);
    soundLog();
    verifymytile(state, sounds);
    EXPECT_THAT(soundLog(), ::testing::IsSupersetOf(
                                {"0 0 load land1.wav", "0 0 volume -1000", "0 0 play loop"}));
}

TEST_F(CursorSoundsTest, NeighbourBeyondTheGridsIsNotReloadedButKeepsLooping) {
    moveCursor(20, 3);
    verifymytile(state, sounds);
    // The eastern neighbour is now at x = 22, past the grids. Slot 2 gets no load, so it keeps the
    // sound it had from the stop at x = 20 and is told to loop again.
    moveCursor(21, 3);
    soundLog();
    verifymytile(state, sounds);
    const auto log = soundLog();
    EXPECT_FALSE(contains(log, "0 2 load"));
    EXPECT_TRUE(contains(log, "0 2 play loop"));
}

TEST_F(CursorSoundsTest, MissingSoundIsSkippedAndReportedOnce) {
    // The cursor tile and its north and south neighbours all want path.wav, and verifymytile runs
    // twice, yet the handler must hear of the file once. The west slot still gets its sound, so
    // one missing file does not stop the others.
    device.missing.insert(snd("path.wav"));
    std::vector<std::string> failures;
    sounds.setLoadFailureHandler(
        [&](const std::string& path, const std::string&) { failures.push_back(path); });
    moveCursor(5, 3);
    verifymytile(state, sounds);
    verifymytile(state, sounds);
    EXPECT_EQ(slots.soundfiles(slots::kCursorTile), "");
    EXPECT_EQ(slots.soundfiles(slots::kWestTile), snd("land1.wav"));
    EXPECT_THAT(failures, ElementsAre(snd("path.wav")));
}

}  // namespace
}  // namespace turvane::testing
