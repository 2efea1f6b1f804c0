// The spoken tower reports: the build preview and the report of a standing
// tower, as golden phrase lists.
#include "turvane/shell/tower_reports.h"

#include "tests/turvane/play/play_fixture.h"

namespace turvane::play_test {
namespace {

using Strings = std::vector<std::string>;

// Fills a tower slot, runs a report into the real phrase queue and compares the phrases. preview()
// uses the slot kept for a tower not yet built, report() a tower standing on the field. The two
// word the same stat differently: a Frost tower does damage in the preview but slows by a
// percentage once it stands.
class TowerReportsTest : public PlayFixture {
  protected:
    TowerReportsTest() { setUpGame(); }

    // The build preview of a level-1 tower of `type` in the preview slot.
    Strings preview(int type) {
        // returnstats() reads slot 0 below, so type and levels have to be set before the call. The
        // price is an argument, 40 here whatever the type.
        Tower& p = state.previewtower();
        p.towertype = type;
        p.damagelevel = p.rangelevel = p.roflevel = 1;
        towerstats(state, say, 40, returnstats(state, 0, stats::kDamage),
                   returnstats(state, 0, stats::kRateOfFire), returnstats(state, 0, stats::kRange));
        return queued();
    }

    Strings report(int type) {
        state.cursor.selectedtower = builttower(state, type, 2, 2);
        // Starts on another menu and item, so that the kTower and item 0 checked after a report
        // come from the report itself.
        state.menu = {menus::kUpgrade, 2};
        mytowerstats(state, say);
        return queued();
    }

    PhraseSpeaker say{phrases, state.scratch.numberhold};
};

TEST_F(TowerReportsTest, BuildPreviewOfARelativityTowerSpeaksPercent) {
    // A range of 1.4 tiles is spoken as three phrases: 1, point and 4.
    EXPECT_EQ(preview(towers::kRelativity),
              (Strings{"thistowercosts.wav 13", "40.wav 6", "gold.wav 8", "thistowerdoes.wav 14",
                       "10.wav 5", "percent.wav 8", "damage.wav 12", "thistowerdeals.wav 14",
                       "30.wav 6", "shotsperminute.wav 14", "rangeof.wav 15", "1.wav 5",
                       "point.wav 7", "4.wav 5", "tiles.wav 15", "pressentertobuild.wav 12"}));
}

TEST_F(TowerReportsTest, BuildPreviewOfAFrostTowerSpeaksItsSlowAsDamage) {
    const Strings said = preview(towers::kFrost);
    // The first three phrases are the price, so the damage part starts at index 3.
    EXPECT_EQ(Strings(said.begin() + 3, said.begin() + 6),
              (Strings{"thistowerdoes.wav 14", "40.wav 6", "damage.wav 12"}));
    EXPECT_EQ(std::count(said.begin(), said.end(), "percent.wav 8"), 0);
}

TEST_F(TowerReportsTest, ReportOfARifleEndsWithItsSaleValueAndSelectsIt) {
    EXPECT_EQ(
        report(towers::kRifle),
        (Strings{"thistowerdoes.wav 14", "8.wav 5", "damage.wav 12", "thistowerdeals.wav 14",
                 "40.wav 6", "shotsperminute.wav 14", "rangeof.wav 15", "1.wav 5", "point.wav 7",
                 "4.wav 5", "tiles.wav 15", "selltower.wav 22", "18.wav 8", "gold.wav 12"}));
    EXPECT_EQ(state.menu.menustate, menus::kTower);
    EXPECT_EQ(state.menu.menuitem, 0);
}

TEST_F(TowerReportsTest, ReportOfAFrostTowerSaysItSlowsByAPercentage) {
    const Strings said = report(towers::kFrost);
    EXPECT_EQ(
        Strings(said.begin(), said.begin() + 4),
        (Strings{"thistowerslows.wav 14", "40.wav 6", "percent.wav 12", "thistowerdeals.wav 14"}));
    // The preview calls the same 40 damage, so the standing report must not use that word at all.
    EXPECT_EQ(std::count(said.begin(), said.end(), "damage.wav 12"), 0);
}

TEST_F(TowerReportsTest, ReportOfARelativityTowerSpeaksPercentDamage) {
    const Strings said = report(towers::kRelativity);
    EXPECT_EQ(Strings(said.begin(), said.begin() + 4),
              (Strings{"thistowerdoes.wav 14", "10.wav 5", "percent.wav 8", "damage.wav 12"}));
}

TEST_F(TowerReportsTest, ReportSpeaksTheValueThatUpgradesRaised) {
    // report() would speak at level 1 straight after building, so the tower is built here and its
    // levels raised first.
    const int slot = builttower(state, towers::kCannon, 2, 2);
    state.towers[slot].damagelevel = 2;
    state.towers[slot].rangelevel = 3;
    state.cursor.selectedtower = slot;
    mytowerstats(state, say);
    // The value 78 is spoken as 70 and 8, so the sale takes up the last four phrases.
    const Strings said = queued();
    // 48 + 10 + 20
    EXPECT_EQ(Strings(said.end() - 4, said.end()),
              (Strings{"selltower.wav 22", "70.wav 6", "8.wav 5", "gold.wav 12"}));
}

TEST_F(TowerReportsTest, ReportsOnlyAppend) {
    phrases.say("first.wav", 3);
    // Neither the phrase already queued nor this delay may change, so clearing old speech is left
    // to the caller.
    phrases.setSaydelay(7);
    report(towers::kSniper);
    EXPECT_EQ(queued().front(), "first.wav 3");
    EXPECT_EQ(phrases.saydelay(), 7);
}

}  // namespace
}  // namespace turvane::play_test
