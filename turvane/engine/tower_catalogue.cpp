/*
 * Answers what a tower does, is worth and costs to improve, from constant tables indexed by type
 * and level, and places new towers in the game state. Types, levels and tower slots count from 1,
 * so table access subtracts 1 after a range check. Building a tower writes its type and levels
 * first and then reads its stats back through the same lookup that serves later queries, so both
 * agree.
 */
#include "turvane/engine/tower_catalogue.h"

#include <array>

namespace turvane {

namespace {

using LevelRow = std::array<double, kMaxUpgradeLevel>;   // levels 1..5
using TypeTable = std::array<LevelRow, towers::kTypes>;  // types 1..6

constexpr TypeTable kDamage = {{
    {8, 16, 32, 64, 128},
    {68, 120, 200, 380, 710},
    {40, 100, 250, 625, 1565},
    {1, 1.5, 2.5, 4, 6},
    {40, 50, 60, 70, 80},
    {10, 20, 30, 40, 50},
}};

constexpr TypeTable kRange = {{
    {1.4, 1.8, 2.2, 2.6, 3},
    {1.4, 2, 2.8, 3.8, 5},
    {3, 4, 5, 6, 7},
    {1.4, 1.8, 2.2, 2.6, 3},
    {1.4, 2, 2.8, 3.8, 5},
    {1.4, 1.8, 2.2, 2.6, 3},
}};

constexpr TypeTable kRateOfFire = {{
    {40, 44, 48, 52, 56},
    {10, 14, 18, 22, 26},
    {4, 5, 6, 7, 8},
    {120, 140, 160, 180, 200},
    {12, 16, 20, 24, 28},
    {30, 34, 38, 42, 46},
}};

constexpr std::array<double, towers::kTypes> kBaseValue = {18, 48, 18, 18, 48, 18};
constexpr double kValuePerLevel = 10;

// Prices of levels 2..5 by type, for damage, range and rate of fire.
using PriceRow = std::array<double, kMaxUpgradeLevel - 1>;
constexpr std::array<std::array<PriceRow, 3>, towers::kTypes> kUpgradePrice = {{
    {{{30, 60, 120, 240}, {10, 20, 30, 40}, {20, 35, 50, 65}}},
    {{{90, 180, 360, 720}, {20, 40, 60, 80}, {20, 35, 50, 65}}},
    {{{20, 40, 80, 160}, {30, 50, 70, 90}, {30, 40, 50, 60}}},
    {{{30, 60, 120, 240}, {10, 20, 30, 40}, {20, 35, 50, 65}}},
    {{{20, 40, 60, 80}, {10, 20, 30, 40}, {20, 35, 50, 65}}},
    {{{30, 70, 160, 300}, {12, 24, 36, 48}, {30, 45, 60, 75}}},
}};

// The number of types doubles as the highest valid type, so a new type needs a row in every table.
bool validType(int type) {
    return type >= towers::kRifle && type <= towers::kTypes;
}
bool validLevel(int level) {
    return level >= 1 && level <= kMaxUpgradeLevel;
}

// Checks only the level; the caller must have validated the type, which is used as an index
// straight away.
double lookup(const TypeTable& table, int type, int level) {
    return validLevel(level) ? table[type - 1][level - 1] : 0;
}

}  // namespace

// Mirrors the slot search in builttower: a freed slot among those in use, or room to append one.
// The two must change together.
bool hasFreeTowerSlot(const GameState& state) {
    const int count = state.game.towercount;
    for (int slot = 1; slot <= count && slot <= kMaxTowers; ++slot) {
        if (state.towers[slot].towertype == towers::kFree) return true;
    }
    return count < kMaxTowers;
}

int builttower(GameState& state, int temp, int tempa, int tempb) {
    const int count = state.game.towercount;
    int slot = 0;
    for (int candidate = 1; candidate <= count && candidate <= kMaxTowers; ++candidate) {
        if (state.towers[candidate].towertype == towers::kFree) {
            slot = candidate;
            break;
        }
    }
    if (slot == 0) {
        if (count >= kMaxTowers) return 0;
        // No freed slot was found, so the count grows first and its new value is the slot: with 7
        // in use the tower goes to slot 8.
        slot = ++state.game.towercount;
    }
    Tower& tower = state.towers[slot];
    tower.towertype = temp;
    tower.towerx = tempa;
    tower.towery = tempb;
    tower.towercooldown = 0;
    tower.towertarget = 0;
    tower.damagelevel = 1;
    tower.rangelevel = 1;
    tower.roflevel = 1;
    // Type and levels must already be stored, because returnstats reads them from the slot. An
    // unknown type gets 0 for all three stats.
    tower.towerdamage = returnstats(state, slot, stats::kDamage);
    tower.towerrange = returnstats(state, slot, stats::kRange);
    tower.towerrof = returnstats(state, slot, stats::kRateOfFire);
    return slot;
}

double returnstats(GameState& state, int z, int w) {
    if (z < 0 || z > kMaxTowers) return 0;
    Tower& tower = state.towers[z];
    // This repair runs before the type check, so even a query on a free slot can write to the
    // state; that is why the state isn't const.
    if (tower.damagelevel == 0) tower.damagelevel = 1;
    if (tower.rangelevel == 0) tower.rangelevel = 1;
    if (tower.roflevel == 0) tower.roflevel = 1;
    const int type = tower.towertype;
    if (!validType(type)) return 0;
    switch (w) {
        case stats::kDamage:
            return lookup(kDamage, type, tower.damagelevel);
        case stats::kRange:
            return lookup(kRange, type, tower.rangelevel);
        case stats::kRateOfFire:
            return lookup(kRateOfFire, type, tower.roflevel);
        case stats::kValue: {
            // The sum is built directly in the shared scratch field, which the next value query
            // overwrites. A type 2 tower with levels 3, 1 and 2 gives 48 + 20 + 0 + 10 = 78.
            double& value = state.scratch.scratchvalue;
            value = kBaseValue[type - 1];
            value += kValuePerLevel * (tower.damagelevel - 1);
            value += kValuePerLevel * (tower.rangelevel - 1);
            value += kValuePerLevel * (tower.roflevel - 1);
            return value;
        }
        default:
            return 0;
    }
}

double upgradeprice(int z, int w, int t) {
    if (!validType(z) || w < stats::kDamage || w > stats::kRateOfFire) return 0;
    if (t < 2 || t > kMaxUpgradeLevel) return 0;
    // Level 1 has no price, so the last index starts at level 2: type 2, damage, level 3 reads
    // [1][0][1], which is 180.
    return kUpgradePrice[z - 1][w - 1][t - 2];
}

}  // namespace turvane
