/*
 * Holds the scoring rules. A level number sets the target and the open spells, difficulty sets the
 * drain, and the amount lost or gained picks the recording to speak. Nothing is kept between
 * calls; state is passed in.
 */
#include "ombrisa/engine/levels.h"

namespace ombrisa {

double levelTarget(int level) {
    return 1000 + 100 * (level - 1);
}

void applyLevelTable(LevelState& game) {
    game.target = levelTarget(1);
    game.unlocked.fill(0);
    game.unlocked[1] = 1;
    game.unlocked[2] = 1;
    for (int k = 2; k <= kLastLevel; ++k) {
        // Level 3 stops at k = 4 with target 1200 and spells 1 to 4 unlocked.
        if (game.level < k) break;
        game.target = levelTarget(k);
        // At the last level k + 1 would be 11, past the end of the array.
        if (k <= kLastLevel - 1) game.unlocked[k + 1] = 1;
    }
}

int* bestLevelOf(LevelState& game, int difficulty) {
    switch (difficulty) {
        case 1:
            return &game.besteasy;
        case 2:
            return &game.bestmedium;
        case 3:
            return &game.besthard;
        default:
            return nullptr;
    }
}

double drainPerTick(int difficulty) {
    switch (difficulty) {
        case 1:
            return 0.33;
        case 2:
            return 0.66;
        case 3:
            return 1;
        default:
            return 0;
    }
}

std::string drainWarning(double before, double after) {
    struct Warning {
        double threshold;
        const char* file;
    };
    static constexpr Warning kWarnings[] = {
        {100, "pickuppace.wav"}, {150, "dontstopnow.wav"}, {200, "losingcoins.wav"}};
    // Testing both sides of a threshold makes a warning sound once: 99.8 to 100.13 crosses 100,
    // while the next tick begins above it.
    for (const Warning& w : kWarnings)
        if (before < w.threshold && after >= w.threshold) return w.file;
    return "";
}

std::string coachRemark(double gain, int r) {
    const bool first = r == 1;
    if (gain >= 300) return first ? "unbelievable.wav" : "insane.wav";
    if (gain >= 200) return first ? "impressive.wav" : "masterfull.wav";
    if (gain >= 100) return first ? "keepitup.wav" : "welldone.wav";
    return "";
}

std::string levelReachedPhrase(int n, int maxlevel) {
    return "level" + std::to_string(n) + (n > maxlevel ? "unlocked.wav" : ".wav");
}

}  // namespace ombrisa
