// Levels, missions and scoring: what a level asks for, what it unlocks, how
// fast points drain at each difficulty, and when the drain warnings and the
// coach speak. The rules are pure; the game applies them.
#pragma once

#include <array>
#include <string>

#include "ombrisa/engine/spells.h"

namespace ombrisa {

constexpr int kLastLevel = 10;  // passing it makes the level 11: the ending
constexpr int kMissionLength = 3;
constexpr double kSpellPoints = 120;
constexpr int kCoachWindowTicks = 100;

struct LevelState {
    int level = 0;       // 0 no level, 1 to 10 playing, 11 all passed
    int difficulty = 0;  // 1 easy, 2 medium, 3 hard; 0 before one is chosen
    int besteasy = 1, bestmedium = 1, besthard = 1;
    int maxlevel = 1;     // best level of the chosen difficulty
    std::string mission;  // letters of the spells still to cast, next first
    std::array<int, kSpellCount + 1> unlocked{};
    double points = 0;
    double target = 0;
    double lost = 0;  // drained since the last correct spell
    double lastpoints = 0;
    int coachticks = 0;
};

// Points that pass a level (1 to 10).
double levelTarget(int level);

// Sets target and unlocked for a level begun from nothing.
void applyLevelTable(LevelState& game);

// Best level of a difficulty; nullptr for a difficulty that is none of the three.
int* bestLevelOf(LevelState& game, int difficulty);

double drainPerTick(int difficulty);

// The warning due when a drain took `lost` from `before` to `after`, or "".
std::string drainWarning(double before, double after);

// The coach's remark for a window's gain, r being 1 or 2; "" below 100 points.
std::string coachRemark(double gain, int r);

// The level phrase levelpassed schedules for reaching level n (2 to 10).
std::string levelReachedPhrase(int n, int maxlevel);

}  // namespace ombrisa
