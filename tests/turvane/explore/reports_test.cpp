/*
 * Calls the map and detail reports and compares the phrase queue with the exact phrases and ticks
 * expected. mapReports picks a report from the key and its last argument, while pathWalk and
 * leadReport are called directly. A report replaces what was queued before, which is why several
 * can be checked in one test. Places are spoken as a letter, with a for column 2, and a number
 * counted from the bottom, 6 - y, so (2,3) is a 3.
 */
#include "tests/turvane/explore/explore_fixture.h"
#include "turvane/shell/detail_reports.h"
#include "turvane/shell/map_reports.h"

namespace turvane::explore_test {
namespace {

using Strings = std::vector<std::string>;

class ReportsTest : public ExploreFixture {
  protected:
    ReportsTest() { setUpGame(); }
};

TEST_F(ReportsTest, PathWalkNamesTurnsAndTheBaseWithoutDirection) {
    // (2,3) east to (4,3), north to (4,2), east to the base (6,2).
    MapState& map = state.map;
    map.pathdir(4, 3) = dirs::kNorth;
    map.pathdir(4, 2) = dirs::kEast;
    map.pathdir(5, 2) = dirs::kEast;
    map.pathendx = 6, map.pathendy = 2;
    map.pathdir(6, 2) = dirs::kNone;
    mapReports(services, keys::kE, 1);
    // (6,2) is named twice: where the direction changes to kNone, which has no phrase, and again
    // just before pathends.
    EXPECT_EQ(queued(),
              (Strings{"pathbegins.wav 16", "a.wav 5", "3.wav 5", "patheast.wav 12", "c.wav 5",
                       "3.wav 5", "pathnorth.wav 13", "c.wav 5", "4.wav 5", "patheast.wav 12",
                       "e.wav 5", "4.wav 5", "e.wav 5", "4.wav 5", "pathends.wav 12"}));
}

TEST_F(ReportsTest, PathWalkOnADamagedMapGivesUpAndStillNamesTheBase) {
    struct Case {
        const char* name;
        void (*damage)(MapState&);
    };
    const Case cases[] = {
        {"loop", [](MapState& m) { m.pathdir(4, 3) = dirs::kWest; }},
        {"dead end", [](MapState& m) { m.pathdir(3, 3) = dirs::kNone; }},
    };
    for (const Case& c : cases) {
        setUpGame();
        c.damage(state.map);
        phrases.clear();
        pathWalk(services);
        const Strings said = queued();
        ASSERT_GE(said.size(), 3u) << c.name;
        EXPECT_EQ(said.back(), "pathends.wav 12") << c.name;
        EXPECT_LT(said.size(), 200u) << c.name;
    }
}

TEST_F(ReportsTest, TowerListSkipsSoldSlotsAndSaysAndOnlyBeforeTheHighestStandingSlot) {
    mapReports(services, keys::kR, 0);
    EXPECT_EQ(queued(), Strings{"towersat.wav 16"});

    placeTower(1, towers::kRifle, 2, 2);
    placeTower(2, towers::kFrost, 5, 4);
    mapReports(services, keys::kR, 0);
    EXPECT_EQ(queued(), (Strings{"towersat.wav 16", "a.wav 5", "4.wav 5", "and.wav 5", "d.wav 5",
                                 "2.wav 5"}));

    // placeTower raised towercount to 2 and it stays there, so "and" depends on which slots are
    // still taken: slot 1 is now the highest and gets none.
    state.towers[2].towertype = towers::kFree;
    mapReports(services, keys::kR, 2);
    EXPECT_EQ(queued(), (Strings{"towersat.wav 16", "a.wav 5", "4.wav 5"}));
}

TEST_F(ReportsTest, RowAndColumnReportsNameEveryInnerTile) {
    placeTower(1, towers::kSniper, 3, 2);
    placeTower(2, towers::kMicrowave, 3, 2);  // two recorded on one tile: both named
    state.cursor.cursorx = 4;
    state.cursor.cursory = 2;
    mapReports(services, keys::kDigit1, 0);
    // The two towers are named in place of the land at (3,2), and "and" comes before the last of
    // the five tiles.
    EXPECT_EQ(queued(), (Strings{"from.wav 8", "a.wav 5", "4.wav 5", "acrossto.wav 12", "e.wav 5",
                                 "4.wav 5", "thereis.wav 12", "quickland.wav 8",
                                 "snipertower.wav 12", "microwavetower.wav 12", "quickland.wav 8",
                                 "quickland.wav 8", "and.wav 6", "quickland.wav 8"}));
    mapReports(services, keys::kDigit1, 1);
    // Last argument 1 picks the column, read from the bottom up: water (4,5), land (4,4), path
    // (4,3), land (4,2).
    EXPECT_EQ(queued(), (Strings{"from.wav 8", "c.wav 5", "1.wav 5", "upto.wav 10", "c.wav 5",
                                 "4.wav 5", "thereis.wav 12", "quickwater.wav 8", "quickland.wav 8",
                                 "quickpath.wav 8", "and.wav 6", "quickland.wav 8"}));
}

TEST_F(ReportsTest, RowOnTheBorderSaysOnlyItsEnds) {
    state.cursor.cursory = 1;
    mapReports(services, keys::kDigit1, 0);
    // Edge tiles have no phrase, yet the "and" before the last tile is still said.
    EXPECT_EQ(queued(), (Strings{"from.wav 8", "a.wav 5", "5.wav 5", "acrossto.wav 12", "e.wav 5",
                                 "5.wav 5", "thereis.wav 12", "and.wav 6"}));
}

TEST_F(ReportsTest, OneWithCtrlOnlyEmptiesTheQueue) {
    phrases.say("welcome.wav", 30);
    EXPECT_EQ(mapReports(services, keys::kDigit1, 2), KeyFlow::EndPress);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(mapReports(services, keys::kE, 2), KeyFlow::Continue);
}

TEST_F(ReportsTest, LeadReportByWhereTheLeadStands) {
    leadReport(services);  // no wave yet: where the monsters enter
    EXPECT_EQ(queued(), (Strings{"monstersenterat.wav 16", "a.wav 5", "3.wav 5"}));
    state.game.level = 1;
    state.game.leadx = 4, state.game.leady = 3;
    leadReport(services);
    EXPECT_EQ(queued(), (Strings{"monstermadeit2.wav 20", "c.wav 5", "3.wav 5"}));
    state.game.leadx = 7;
    leadReport(services);
    EXPECT_EQ(queued(), Strings{"madeit2base.wav 20"});
}

TEST_F(ReportsTest, MonstersOnThePathTileWithTheirSlowedSpeed) {
    state.cursor.cursorx = 3;
    state.cursor.cursory = 3;
    state.game.monstercount = 3;
    // Monsters 1 and 3 stand on the cursor's tile, 2 does not. The pair 15, 30 marks monster 3 as
    // slowed, so it gets the speed phrases; the pair 30, 30 gives monster 1 none. Its 12.5 health
    // is spoken in pieces: 12, point, 5.
    state.monsters[1] = Monster{1, 3, 3, dirs::kEast, 20, 40, 40, 30, 30, 120};
    state.monsters[2] = Monster{1, 4, 3, dirs::kEast, 20, 35, 40, 30, 30, 220};  // elsewhere
    state.monsters[3] = Monster{1, 3, 3, dirs::kEast, 60, 12.5, 40, 15, 30, 160};
    EXPECT_EQ(detailReports(services, keys::kB), KeyFlow::EndPress);
    EXPECT_EQ(queued(),
              (Strings{"monsterhealth.wav 22", "40.wav 6", "12.wav 8", "point.wav 7", "5.wav 5",
                       "crippledto.wav 10", "15.wav 8", "tilesperminute.wav 18"}));
    state.monsters[1].monsterhp = 0;
    state.monsters[3].monsterhp = 0;
    detailReports(services, keys::kB);
    // No living monster is left on the tile, so a single 0 stands for the list.
    EXPECT_EQ(queued(), (Strings{"monsterhealth.wav 22", "0.wav 5"}));
}

TEST_F(ReportsTest, BOnLandWithoutTowerPassesTheKeyOn) {
    phrases.say("welcome.wav", 30);
    EXPECT_EQ(detailReports(services, keys::kB), KeyFlow::Continue);
    EXPECT_EQ(queued(), Strings{"welcome.wav 30"});

    placeTower(1, towers::kRifle, 2, 2);
    state.towers[1].towershots = 12;
    state.towers[1].towerkills = 3;
    // placeTower does not select the tower, so it is done by hand.
    state.cursor.selectedtower = 1;
    EXPECT_EQ(detailReports(services, keys::kB), KeyFlow::EndPress);
    EXPECT_EQ(queued(), (Strings{"towerhasfired.wav 14", "12.wav 8", "andhaskilled.wav 14",
                                 "3.wav 5", "enemies.wav 12"}));
}

}  // namespace
}  // namespace turvane::explore_test
