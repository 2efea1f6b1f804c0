/*
 * Works out the make-up of a wave in one of two ways, chosen by game mode. Ordinary modes copy a
 * row of a fixed table and then scale it by difficulty. The apocalypse mode computes everything
 * from the level, and there difficulty affects only the bounty.
 */
#include "turvane/engine/wave_table.h"

#include <array>

namespace turvane {

namespace {

// Levels 1..20 of game modes 1..5, before difficulty scaling.
constexpr std::array<Wave, kLastLevel + 1> kLevels = {{
    {},
    {5, monsters::kOgres, 40, 20, 2, 0.05},
    {15, monsters::kBugs, 20, 70, 2, 0.05},
    {15, monsters::kBoars, 80, 50, 3, 0.05},
    {10, monsters::kBeasts, 140, 30, 3, 0.05},
    {100, monsters::kBugs, 10, 70, 1, 0.2},
    {40, monsters::kBoars, 130, 50, 4, 0.05},
    {60, monsters::kCentaurs, 130, 40, 2, 0.08},
    {3, monsters::kGolems, 2000, 20, 70, 0.01},
    {200, monsters::kBugs, 20, 70, 1, 0.3},
    {70, monsters::kOgres, 170, 20, 4, 0.075},
    {50, monsters::kBeasts, 200, 30, 3, 0.05},
    {70, monsters::kImps, 50, 60, 2, 0.1},
    {10, monsters::kDragons, 1500, 80, 40, 0.01},
    {60, monsters::kCentaurs, 200, 40, 2, 0.08},
    {70, monsters::kBoars, 150, 50, 3, 0.05},
    {70, monsters::kImps, 70, 60, 2, 0.1},
    {3, monsters::kGolems, 4000, 20, 90, 0.01},
    {300, monsters::kBugs, 30, 70, 0.5, 0.3},
    {80, monsters::kOgres, 300, 20, 4, 0.075},
    {20, monsters::kDragons, 2500, 80, 50, 0.01},
}};

// The apocalypse bands: levels up to `upTo` (inclusive).
struct Band {
    int upTo;
    double hpPerLevel;
    double rate;
};
// Must stay in ascending order, because the search takes the first band whose limit is not below
// the level.
constexpr std::array<Band, 5> kBands = {{
    {10, 10, 0.05},
    {20, 15, 0.07},
    {30, 20, 0.09},
    {40, 25, 0.12},
    {50, 35, 0.16},
}};

Wave apocalypse(int level, int difficulty) {
    Wave wave;
    if (level < 1) return wave;
    const double l = level;
    wave.kind = monsters::kUndead;
    // Reaches the cap of 500 at level 50.
    wave.count = 10 * l > kMaxMonsters ? kMaxMonsters : 10 * l;
    wave.speed = l + 30 > 60 ? 60 : l + 30;
    // These two values stand only above the last band: level 60 gets 1500 hit points. Level 25
    // falls in the third band and gets 20 * 25 + 10 = 510 at rate 0.09.
    wave.hp = 25 * l;
    wave.rate = 0.2;
    for (const Band& band : kBands) {
        if (level <= band.upTo) {
            wave.hp = band.hpPerLevel * l + 10;
            wave.rate = band.rate;
            break;
        }
    }
    // An unknown difficulty starts at 0, so its bounty is 0 at every level.
    const double start = difficulty == difficulties::kEasy     ? 1.4
                         : difficulty == difficulties::kMedium ? 1.2
                         : difficulty == difficulties::kHard   ? 1.0
                                                               : 0.0;
    // Evaluated in this order so the bounty lands on exactly 0 where the
    // formula says it does.
    const double bounty = start - ((l - 1) / 100) * 4;
    // Falls by 0.04 a level: easy pays 1.4 at level 1 and 1.0 at level 11. The clamp stops later
    // levels from costing money per kill.
    wave.bounty = bounty < 0 ? 0 : bounty;
    return wave;
}

}  // namespace

Wave whatsnext(int level, int gamemode, int difficulty) {
    if (gamemode == modes::kApocalypse) return apocalypse(level, difficulty);
    Wave wave;
    // The empty row 0 lets the level serve as the index. Other levels keep the all-zero wave,
    // which scaling leaves at zero.
    if (level >= 1 && level <= kLastLevel) wave = kLevels[level];
    if (difficulty == difficulties::kMedium) {
        wave.hp = Int(1.2 * wave.hp);
    } else if (difficulty == difficulties::kHard) {
        // Int drops the fraction: level 5 on hard goes from 100 monsters with 10 hit points to 120
        // with 12. Any difficulty other than medium or hard uses the table as it stands.
        wave.count = Int(1.2 * wave.count);
        wave.hp = Int(1.25 * wave.hp);
    }
    return wave;
}

}  // namespace turvane
