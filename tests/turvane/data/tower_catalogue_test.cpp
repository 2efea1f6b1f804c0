/*
 * Checks the tower table and the figures behind it: where builttower puts a new tower, what
 * returnstats gives for a tower's levels, and what upgradeprice asks for. Slots are numbered from
 * 1, with slot 0 used for the preview tower, and a result of 0 stands for a refusal or for
 * something outside the tables.
 */
#include "turvane/engine/tower_catalogue.h"

#include <gtest/gtest.h>

namespace {

using namespace turvane;

TEST(TowerCatalogue, NewTowersTakeTheLowestFreeSlot) {
    GameState state;
    EXPECT_EQ(builttower(state, towers::kRifle, 3, 4), 1);
    EXPECT_EQ(state.game.towercount, 1);
    for (int i = 2; i <= 5; ++i) builttower(state, towers::kCannon, i, 2);
    // Frees the slot by its type alone and leaves towercount at 5. The count thus reaches to the
    // last slot used, not the number of towers standing: filling slot 3 keeps it at 5, and the
    // next tower takes slot 6 and raises it.
    state.towers[3].towertype = towers::kFree;  // sold
    state.towers[3].towershots = 9;
    EXPECT_EQ(builttower(state, towers::kSniper, 7, 7), 3);
    EXPECT_EQ(state.game.towercount, 5);
    EXPECT_EQ(state.towers[3].towershots, 9);  // kept until the next wave starts
    EXPECT_EQ(builttower(state, towers::kFrost, 8, 8), 6);

    const Tower& rifle = state.towers[1];
    EXPECT_EQ(rifle.towerx, 3);
    EXPECT_EQ(rifle.towery, 4);
    EXPECT_EQ(rifle.damagelevel, 1);
    EXPECT_EQ(rifle.towerdamage, 8);
    EXPECT_EQ(rifle.towerrange, 1.4);
    EXPECT_EQ(rifle.towerrof, 40);
    EXPECT_EQ(returnstats(state, 1, stats::kValue), 18);
}

TEST(TowerCatalogue, AFullTableRefusesAFurtherTower) {
    GameState state;
    for (int i = 1; i <= kMaxTowers; ++i) ASSERT_EQ(builttower(state, towers::kRifle, 2, 2), i);
    EXPECT_FALSE(hasFreeTowerSlot(state));
    // The copy shows that a refused build writes nothing into the table, not even part of a tower.
    // Freeing slot 40 afterwards makes room again although towercount still stands at its maximum.
    const GameState before = state;
    EXPECT_EQ(builttower(state, towers::kRifle, 3, 3), 0);
    EXPECT_EQ(state.game.towercount, kMaxTowers);
    EXPECT_EQ(state.towers, before.towers);
    state.towers[40].towertype = towers::kFree;
    EXPECT_TRUE(hasFreeTowerSlot(state));
    EXPECT_EQ(builttower(state, towers::kRifle, 3, 3), 40);
}

TEST(TowerCatalogue, StatsAndValues) {
    GameState state;
    // This is a reference to the tower that returnstats reads as number 0, so each case can be set
    // up here without building anything.
    Tower& preview = state.previewtower();
    const struct {
        int type, damage, range, rof;
        double value, damageStat, rangeStat, rofStat;
    } cases[] = {
        {towers::kRifle, 5, 3, 1, 78, 128, 2.2, 40},
        {towers::kCannon, 5, 5, 5, 168, 710, 5, 26},
        {towers::kSniper, 4, 2, 3, 78, 625, 4, 6},
        {towers::kMicrowave, 2, 1, 5, 68, 1.5, 1.4, 200},
        {towers::kFrost, 3, 4, 2, 108, 60, 3.8, 16},
        {towers::kRelativity, 1, 1, 1, 18, 10, 1.4, 30},
    };
    for (const auto& c : cases) {
        preview = {};
        preview.towertype = c.type;
        preview.damagelevel = c.damage, preview.rangelevel = c.range, preview.roflevel = c.rof;
        EXPECT_EQ(returnstats(state, 0, stats::kDamage), c.damageStat) << c.type;
        EXPECT_EQ(returnstats(state, 0, stats::kRange), c.rangeStat) << c.type;
        EXPECT_EQ(returnstats(state, 0, stats::kRateOfFire), c.rofStat) << c.type;
        EXPECT_EQ(returnstats(state, 0, stats::kValue), c.value) << c.type;
        // Asking for the value also leaves it in scratchvalue, a side effect that the next test
        // relies on to tell a refusal from an answer.
        EXPECT_EQ(state.scratch.scratchvalue, c.value) << c.type;
    }
}

TEST(TowerCatalogue, OutsideTheTablesAnswersZero) {
    GameState state;
    Tower& slot = state.towers[7];
    slot.towertype = towers::kCannon;  // levels still 0
    // Asking for a stat raises levels of 0 to 1 in the tower itself, so a read can change the
    // state. The 68 is the cannon's damage at level 1.
    EXPECT_EQ(returnstats(state, 7, stats::kDamage), 68);
    EXPECT_EQ(slot.damagelevel, 1);
    EXPECT_EQ(slot.rangelevel, 1);
    EXPECT_EQ(slot.roflevel, 1);

    // A marker value: the refused requests below must return 0 without writing to this field, so
    // it has to be 55 still at the end.
    state.scratch.scratchvalue = 55;
    slot.towertype = towers::kFree;
    for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(returnstats(state, 7, kind), 0);
    slot.towertype = towers::kRifle;
    EXPECT_EQ(returnstats(state, 7, 5), 0);
    // Levels run from 1 to 5, so 6 is the first one past the table. Unlike a level of 0, it is not
    // brought into range but answered with 0.
    slot.damagelevel = 6;
    EXPECT_EQ(returnstats(state, 7, stats::kDamage), 0);
    EXPECT_EQ(returnstats(state, 101, stats::kDamage), 0);
    EXPECT_EQ(returnstats(state, -1, stats::kDamage), 0);
    EXPECT_EQ(state.scratch.scratchvalue, 55);
}

TEST(TowerCatalogue, UpgradePrices) {
    // The last argument is the level being bought, not the one the tower has. Towers start at
    // level 1, so prices exist for 2 to 5, and levels 1 and 6 cost 0, as does a request for the
    // value, which can't be upgraded.
    EXPECT_EQ(upgradeprice(towers::kRelativity, stats::kRange, 3), 24);
    EXPECT_EQ(upgradeprice(towers::kCannon, stats::kDamage, 5), 720);
    EXPECT_EQ(upgradeprice(towers::kSniper, stats::kRateOfFire, 2), 30);
    EXPECT_EQ(upgradeprice(towers::kFrost, stats::kDamage, 4), 60);
    for (int type = 0; type <= 7; ++type) {
        EXPECT_EQ(upgradeprice(type, stats::kDamage, 1), 0);
        EXPECT_EQ(upgradeprice(type, stats::kDamage, 6), 0);
        EXPECT_EQ(upgradeprice(type, stats::kValue, 3), 0);
    }
    EXPECT_EQ(upgradeprice(0, stats::kDamage, 3), 0);
}

}  // namespace
