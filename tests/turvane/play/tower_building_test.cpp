// Building, upgrading and selling towers from the keyboard.
#include "tests/turvane/play/play_fixture.h"

namespace turvane::play_test {
namespace {

using Strings = std::vector<std::string>;

// Drives the build, upgrade and sell keys on the small field and checks the money, the tower
// table, the menu position and the speech. A build starts at item 0 of the build menu: Tab counts
// up to the tower type and Enter buys it. The menu then stands on the new tower's upgrades, and
// buying one leads to kTower, the state in which Backspace sells. Slots in state.towers count from
// 1, and a sold tower leaves its slot marked kFree for a later build. Towers placed with
// builttower() cost nothing, so tests can fill the table without touching the money.
class TowerBuildingTest : public PlayFixture {
  protected:
    TowerBuildingTest() { setUpGame(); }

    // Towers of these types standing away from the cursor.
    void stand(const std::vector<int>& types) {
        for (int type : types) builttower(state, type, 5, 5);
    }

    // Tab to build item `type`, then Enter.
    void buildFromMenu(int type) {
        // Works only from item 0, where a rifle takes one Tab and a sniper three. From another
        // item the count would end on a different tower.
        for (int i = 0; i < type; ++i) press(keys::kTab);
        press(keys::kEnter);
    }

    // A tower built from the keyboard on the cursor tile, selected as a click
    // or an arrow key leaves it.
    Tower& builtAndSelected(int type) {
        // More than the dearest tower, which costs 65, so the build cannot be refused for money.
        state.game.money = 1000;
        buildFromMenu(type);
        // The build leaves the menu on kUpgrade. Moving to the same tile finds the tower there and
        // changes that to kTower.
        moveTo(state.cursor.cursorx, state.cursor.cursory);
        phrases.clear();
        return state.towers[state.cursor.selectedtower];
    }
};

TEST_F(TowerBuildingTest, TheExactPriceBuildsAndOpensTheNewTowersUpgradeMenu) {
    // The price is 25 as well: equal money is enough and leaves 0.
    state.game.money = 25;
    buildFromMenu(towers::kRifle);
    EXPECT_EQ(state.game.money, 0);
    EXPECT_EQ(queued(), (Strings{"towerplaced.wav 10", "towerconstructed.wav 10"}));
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_EQ(state.cursor.selectedtower, 1);
    const Tower& rifle = state.towers[1];
    EXPECT_EQ(rifle.towertype, towers::kRifle);
    EXPECT_EQ(rifle.towerx, 2);
    EXPECT_EQ(rifle.towery, 2);
    EXPECT_EQ(rifle.towerdamage, 8);
    EXPECT_EQ(state.menu.menustate, menus::kUpgrade);
    EXPECT_EQ(state.menu.menuitem, 0);
}

TEST_F(TowerBuildingTest, TooLittleMoneyIsRefusedAndTheMenuStaysOnTheTower) {
    // One short of the price. The item stays on the rifle, so Enter can try again, whereas a
    // refusal by a game-mode rule goes back to item 0.
    state.game.money = 24;
    buildFromMenu(towers::kRifle);
    EXPECT_EQ(queued(), (Strings{"notenoughmoney.wav 10"}));
    EXPECT_EQ(state.game.money, 24);
    EXPECT_EQ(state.game.towercount, 0);
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
    EXPECT_EQ(state.menu.menuitem, towers::kRifle);
}

TEST_F(TowerBuildingTest, BuildPricesByType) {
    // Index 0 is no tower and costs nothing, and neither does 7, the first number past the last
    // type.
    const double prices[] = {0, 25, 65, 40, 25, 50, 40};
    for (int type = 0; type <= towers::kTypes; ++type)
        EXPECT_EQ(buildPrice(type), prices[type]) << type;
    EXPECT_EQ(buildPrice(7), 0);
}

TEST_F(TowerBuildingTest, GameModeRules) {
    // Four Kings stops at four standing towers, Jack of All refuses a type that already stands,
    // and Specialist refuses a type that differs from the one standing but accepts a first tower.
    const struct {
        int mode;
        std::vector<int> standing;
        int sold;  // 1-based slot of `standing` sold again, 0 none
        int type;
        std::string refusal;
    } cases[] = {
        {modes::kTraditional, {1, 1, 1, 1, 1}, 0, 1, ""},
        {modes::kSuddenDeath, {2, 2, 2, 2, 2}, 0, 2, ""},
        {modes::kApocalypse, {3, 3, 3, 3, 3}, 0, 3, ""},
        {modes::kFourKings, {1, 2, 3}, 0, 1, ""},
        {modes::kFourKings, {1, 2, 3, 4}, 0, 5, "4towerlimit.wav"},
        {modes::kFourKings, {1, 2, 3, 4}, 2, 5, ""},
        {modes::kJackOfAll, {1, 2}, 0, 2, "towerscantmatch.wav"},
        {modes::kJackOfAll, {1, 2}, 0, 3, ""},
        {modes::kJackOfAll, {1, 2}, 2, 2, ""},
        {modes::kSpecialist, {}, 0, 5, ""},
        {modes::kSpecialist, {5}, 0, 1, "towersmustmatch.wav"},
        {modes::kSpecialist, {5, 5}, 0, 5, ""},
        {modes::kSpecialist, {5}, 1, 1, ""},
    };
    for (const auto& c : cases) {
        GameState game;
        game.game.gamemode = c.mode;
        for (int type : c.standing) builttower(game, type, 5, 5);
        // This leaves towercount as it was, so a rule that counted slots instead of standing
        // towers would still refuse. With {1, 2, 3, 4} and slot 2 sold, three towers stand and
        // type 5 is allowed.
        if (c.sold) game.towers[c.sold].towertype = towers::kFree;
        EXPECT_EQ(buildRuleRefusal(game, c.type), c.refusal)
            << "mode " << c.mode << " type " << c.type;
    }
}

TEST_F(TowerBuildingTest, ARuleRefusalTakesNothingAndLeavesNoItemChosen) {
    state.game.gamemode = modes::kFourKings;
    stand({1, 2, 3, 4});
    buildFromMenu(towers::kRifle);
    EXPECT_EQ(queued(), (Strings{"4towerlimit.wav 10"}));
    EXPECT_EQ(state.game.money, 145);
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
    EXPECT_EQ(state.menu.menuitem, 0);

    state.towers[2].towertype = towers::kFree;  // one is sold
    // The refusal went back to item 0, so one Tab reaches the rifle again. The build takes the
    // freed slot 2, and 145 - 25 leaves 120.
    buildFromMenu(towers::kRifle);
    EXPECT_EQ(state.towers[2].towertype, towers::kRifle);
    EXPECT_EQ(state.game.money, 120);
}

TEST_F(TowerBuildingTest, MoneyIsTestedBeforeTheGameModesRules) {
    state.game.gamemode = modes::kFourKings;
    // Both refusals apply, since 10 is less than 25 and four towers stand, but only the one about
    // money is spoken.
    state.game.money = 10;
    stand({1, 2, 3, 4});
    buildFromMenu(towers::kRifle);
    EXPECT_EQ(queued(), (Strings{"notenoughmoney.wav 10"}));
}

TEST_F(TowerBuildingTest, AFullTowerTableRefusesTheBuildBeforeThePriceIsTaken) {
    // The mode is Traditional and 145 covers a rifle, so the full table is the one reason left to
    // refuse.
    for (int i = 0; i < kMaxTowers; ++i) builttower(state, towers::kRifle, 5, 5);
    buildFromMenu(towers::kRifle);
    EXPECT_EQ(queued(), (Strings{"nomoretowers.wav 18"}));
    EXPECT_EQ(state.game.money, 145);
    EXPECT_EQ(state.game.towercount, kMaxTowers);
    EXPECT_EQ(state.menu.menuitem, 0);
}

TEST_F(TowerBuildingTest, EachItemNamesItsTowerBeforeItsPreview) {
    const char* names[] = {"",
                           "rifletower.wav 10",
                           "cannontower.wav 10",
                           "snipertower.wav 10",
                           "microwavetower.wav 14",
                           "frosttower.wav 10",
                           "relativitytower.wav 10"};
    for (int type = 1; type <= towers::kTypes; ++type) {
        press(keys::kTab);
        EXPECT_EQ(state.menu.menuitem, type);
        EXPECT_EQ(queued().at(0), names[type]);
        EXPECT_EQ(queued().at(1), "thistowercosts.wav 13");
        EXPECT_EQ(queued().back(), "pressentertobuild.wav 12");
    }
    // Tab takes 6 to 7, which wraps to 1. Shift+Tab takes 1 to 0, then to -1 in press(), which
    // wraps to 6.
    press(keys::kTab);
    EXPECT_EQ(state.menu.menuitem, 1);
    press(keys::kTab, 1);
    EXPECT_EQ(state.menu.menuitem, 6);
    EXPECT_EQ(queued().at(0), names[6]);
}

TEST_F(TowerBuildingTest, AKeyOffLandOnlySilencesSpeech) {
    // An item has to be chosen first, because Enter at item 0 leaves the speech alone.
    press(keys::kTab);
    soundLog();
    // A path, a water and an edge tile. The cursor is set directly, so the chosen item and the
    // menu state stay as they were.
    for (const auto& tile : {std::pair{3, 3}, std::pair{4, 5}, std::pair{1, 1}}) {
        state.cursor.cursorx = tile.first;
        state.cursor.cursory = tile.second;
        phrases.say("x.wav", 9);
        press(keys::kEnter);
        EXPECT_TRUE(queued().empty());
        EXPECT_EQ(state.game.money, 145);
    }
    // A cursor moved past the grid by the arrow keys reads no tile.
    state.cursor.cursorx = 30;
    press(keys::kEnter);
    EXPECT_EQ(state.game.towercount, 0);
}

TEST_F(TowerBuildingTest, GrassIsLandToo) {
    // The one tile that setUpGame() turns to grass.
    moveTo(3, 4);
    buildFromMenu(towers::kSniper);
    EXPECT_EQ(state.towers[1].towertype, towers::kSniper);
}

TEST_F(TowerBuildingTest, NothingIsBuiltOnATower) {
    // Placed without moveTo(), so selectedtower is still 0 and the menu still kBuild. The refusal
    // has to come from looking at the tile itself.
    builttower(state, towers::kCannon, 2, 2);
    press(keys::kTab);  // the cursor still counts as on land without a tower
    press(keys::kEnter);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(state.game.towercount, 1);
    EXPECT_EQ(state.game.money, 145);
}

TEST_F(TowerBuildingTest, EnterWithNoItemChosenDoesNothingHere) {
    // At item 0 Enter is no build attempt, so this phrase stays queued, unlike the silencing on
    // tiles that are not land.
    phrases.say("x.wav", 9);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"x.wav 9"}));
    EXPECT_EQ(state.game.towercount, 0);
}

TEST_F(TowerBuildingTest, TabAfterABuildPreviewsTheDamageUpgradeAndEnterBuysIt) {
    state.game.money = 100;
    buildFromMenu(towers::kRifle);
    // The build left kUpgrade at item 0, so one Tab reaches item 1, damage. Level 2 raises the
    // rifle from 8 to 16 for 30 gold, and 100 - 25 - 30 leaves 45.
    press(keys::kTab);
    EXPECT_EQ(queued(), (Strings{"upgradedamageto.wav 16", "16.wav 8", "thiswillcost.wav 16",
                                 "30.wav 6", "gold.wav 8"}));
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"upgradepurchased.wav 10"}));
    EXPECT_EQ(state.game.money, 100 - 25 - 30);
    EXPECT_EQ(state.towers[1].damagelevel, 2);
    EXPECT_EQ(state.towers[1].towerdamage, 16);
    // Buying returns to kTower but keeps item 1. The next Tab makes press() start again from
    // kUpgrade at item 0, so it would reach damage once more.
    EXPECT_EQ(state.menu.menustate, menus::kTower);
    EXPECT_EQ(state.menu.menuitem, 1);
}

TEST_F(TowerBuildingTest, UpgradePreviewsByStatAndTowerType) {
    const struct {
        int type;
        int item;  // Tabs from the selected tower
        Strings said;
    } cases[] = {
        {towers::kFrost,
         1,
         {"upgradeeffectto.wav 14", "50.wav 6", "percent.wav 10", "thiswillcost.wav 16", "20.wav 6",
          "gold.wav 8"}},
        {towers::kRelativity,
         1,
         {"upgradedamageto.wav 16", "20.wav 6", "percent.wav 10", "thiswillcost.wav 16", "30.wav 6",
          "gold.wav 8"}},
        {towers::kCannon,
         2,
         {"upgraderangeto.wav 18", "2.wav 5", "thiswillcost.wav 16", "20.wav 6", "gold.wav 8"}},
        {towers::kSniper,
         3,
         {"upgraderofto.wav 18", "5.wav 5", "shotsperminute.wav 18", "thiswillcost.wav 16",
          "30.wav 6", "gold.wav 8"}},
    };
    for (const auto& c : cases) {
        // The field is part of the state, so setUpGame() has to lay it again after this reset.
        // Each pass then builds in slot 1.
        state = GameState{};
        setUpGame();
        builtAndSelected(c.type);
        for (int i = 0; i < c.item; ++i) press(keys::kTab);
        EXPECT_EQ(queued(), c.said) << "type " << c.type;
    }
}

TEST_F(TowerBuildingTest, AStatAtLevelFiveSaysSoAndTakesNoMoney) {
    Tower& cannon = builtAndSelected(towers::kCannon);
    cannon.rangelevel = 5;
    press(keys::kTab);
    press(keys::kTab);
    EXPECT_EQ(queued(), (Strings{"range.wav 9", "upgradesmax.wav 18"}));
    // Read after the build, which has already taken its price from the 1000.
    const double money = state.game.money;
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"range.wav 9", "upgradesmax.wav 18"}));
    EXPECT_EQ(state.game.money, money);
    EXPECT_EQ(state.menu.menustate, menus::kUpgrade);
}

TEST_F(TowerBuildingTest, AnUpgradeBeyondTheMoneyIsRefused) {
    builtAndSelected(towers::kCannon);
    // Less than the cannon's damage upgrade costs. The refusal keeps both kUpgrade and item 1.
    state.game.money = 89;
    press(keys::kTab);
    press(keys::kEnter);
    EXPECT_EQ(queued(), (Strings{"notenoughmoney.wav 10"}));
    EXPECT_EQ(state.game.money, 89);
    EXPECT_EQ(state.towers[1].damagelevel, 1);
    EXPECT_EQ(state.menu.menustate, menus::kUpgrade);
    EXPECT_EQ(state.menu.menuitem, 1);
}

TEST_F(TowerBuildingTest, UpgradeItemsWrap) {
    builtAndSelected(towers::kRifle);
    // From kTower, press() first opens kUpgrade at item 0. The step back gives -1, which wraps to
    // 3, and the next Tab gives 4, which wraps to 1.
    press(keys::kTab, 1);
    EXPECT_EQ(state.menu.menuitem, 3);
    EXPECT_EQ(queued().at(0), "upgraderofto.wav 18");
    press(keys::kTab);
    EXPECT_EQ(state.menu.menuitem, 1);
    EXPECT_EQ(queued().at(0), "upgradedamageto.wav 16");
}

TEST_F(TowerBuildingTest, SellingRefundsTheTowerValueAndFreesTheSlot) {
    builtAndSelected(towers::kRifle);
    // Emptied so that the balance after the sale is the refund alone: 18 for a rifle that cost 25.
    state.game.money = 0;
    press(keys::kBackspace);
    EXPECT_EQ(state.game.money, 18);
    EXPECT_EQ(queued(), (Strings{"towersold.wav 10"}));
    EXPECT_EQ(state.towers[1].towertype, towers::kFree);
    EXPECT_EQ(state.cursor.selectedtower, 0);
    EXPECT_EQ(state.menu.menustate, menus::kBuild);
    EXPECT_EQ(state.menu.menuitem, 0);

    // The build menu is there at once, and the next tower takes the slot.
    state.game.money = 25;
    // 25 is exactly the microwave tower's price. towercount stays 1 because the freed slot is used
    // again and no second one is added.
    buildFromMenu(towers::kMicrowave);
    EXPECT_EQ(state.towers[1].towertype, towers::kMicrowave);
    EXPECT_EQ(state.game.towercount, 1);
}

TEST_F(TowerBuildingTest, SellingAnUpgradedCannon) {
    Tower& cannon = builtAndSelected(towers::kCannon);
    // Levels are set without paying. The sale value is 48 for the cannon, 10 for one damage step
    // and 20 for two range steps, 78 in all.
    cannon.damagelevel = 2;
    cannon.rangelevel = 3;
    state.game.money = 0;
    press(keys::kBackspace);
    EXPECT_EQ(state.game.money, 78);
}

TEST_F(TowerBuildingTest, BackspaceSellsOnlyASelectedTower) {
    builtAndSelected(towers::kRifle);
    // selectedtower still points at the rifle, but in kUpgrade Backspace does not sell it.
    state.menu.menustate = menus::kUpgrade;
    press(keys::kBackspace);
    EXPECT_EQ(state.towers[1].towertype, towers::kRifle);
}

}  // namespace
}  // namespace turvane::play_test
