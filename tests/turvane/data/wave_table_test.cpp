/*
 * Checks the waves that whatsnext gives for a level, game mode and difficulty. A table of examples
 * covers ordinary and apocalypse waves and the levels outside them, and two further tests follow
 * the apocalypse bounty down to zero and hold the monster count to the size of the monster table.
 */
#include "turvane/engine/wave_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace turvane;

TEST(WaveTable, Examples) {
    // Level 1 shows the scaling by difficulty: the third value goes from 40 to 48 to 50, while the
    // count is 5, 5 and then 6. Levels 0, 21 and below give an empty wave in the ordinary modes.
    // Apocalypse has no such upper end, but its count grows by 10 a level only up to 500 at level
    // 50.
    const struct {
        int level, mode, difficulty;
        Wave wave;
    } cases[] = {
        {1, 1, 1, {5, 1, 40, 20, 2, 0.05}},
        {1, 1, 3, {6, 1, 50, 20, 2, 0.05}},
        {1, 1, 2, {5, 1, 48, 20, 2, 0.05}},
        {8, 1, 3, {3, 7, 2500, 20, 70, 0.01}},
        {17, 5, 3, {3, 7, 5000, 20, 90, 0.01}},
        {18, 1, 2, {300, 4, 36, 70, 0.5, 0.3}},
        {18, 4, 3, {360, 4, 37, 70, 0.5, 0.3}},
        {20, 2, 3, {24, 6, 3125, 80, 50, 0.01}},
        {0, 1, 1, {}},
        {21, 1, 1, {}},
        {0, 3, 3, {}},
        {21, 5, 2, {}},
        {-4, 1, 3, {}},
        // Apocalypse: no scaling but the bounty.
        {1, 6, 3, {10, 9, 20, 31, 1, 0.05}},
        {10, 6, 1, {100, 9, 110, 40, 1.4 - (9.0 / 100) * 4, 0.05}},
        {11, 6, 1, {110, 9, 175, 41, 1.4 - (10.0 / 100) * 4, 0.07}},
        {30, 6, 2, {300, 9, 610, 60, 1.2 - (29.0 / 100) * 4, 0.09}},
        {31, 6, 2, {310, 9, 785, 60, 0, 0.12}},
        {50, 6, 1, {500, 9, 1760, 60, 0, 0.16}},
        {51, 6, 1, {500, 9, 1275, 60, 0, 0.2}},
        {200, 6, 3, {500, 9, 5000, 60, 0, 0.2}},
        {0, 6, 1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(whatsnext(c.level, c.mode, c.difficulty), c.wave)
            << "level " << c.level << " mode " << c.mode << " difficulty " << c.difficulty;
    }
}

TEST(WaveTable, ApocalypseBountyReachesExactlyZero) {
    // Level 11 on easy pays just under 1, as the double arithmetic gives it.
    EXPECT_LT(whatsnext(11, modes::kApocalypse, difficulties::kEasy).bounty, 1);
    EXPECT_GT(whatsnext(11, modes::kApocalypse, difficulties::kEasy).bounty, 0.99);
    // The bounty starts at 1.4, 1.2 or 1 and loses 0.04 a level, so on easy it is 1.4 - (35 / 100)
    // * 4 = 0 at level 36.
    const struct { int difficulty, zeroLevel; } cases[] = {{1, 36}, {2, 31}, {3, 26}};
    for (const auto& c : cases) {
        EXPECT_GT(whatsnext(c.zeroLevel - 1, modes::kApocalypse, c.difficulty).bounty, 0);
        const double bounty = whatsnext(c.zeroLevel, modes::kApocalypse, c.difficulty).bounty;
        EXPECT_EQ(bounty, 0.0) << c.difficulty;
        // A negative zero compares equal to 0.0, so the check above would accept it; only the sign
        // bit tells them apart.
        EXPECT_FALSE(std::signbit(bounty)) << c.difficulty;
        EXPECT_EQ(whatsnext(c.zeroLevel + 5, modes::kApocalypse, c.difficulty).bounty, 0.0);
    }
}

// Runs past both ends of the ordinary levels and far into apocalypse, where 10 monsters a level
// would give 510 at level 51 if the count were not held at 500.
TEST(WaveTable, NoWaveExceedsTheMonsterTable) {
    for (int mode = 1; mode <= modes::kCount; ++mode)
        for (int difficulty = 1; difficulty <= 3; ++difficulty)
            for (int level = 0; level <= 300; ++level)
                EXPECT_LE(whatsnext(level, mode, difficulty).count, kMaxMonsters);
}

}  // namespace
