// The 50 ms tick: its blocks in their fixed order, and the blocks that belong
// to the tick itself (phrases, delayed sounds, the coach and the drain).
#include "ombrisa/engine/game.h"
#include "platform/core/numbers.h"

namespace ombrisa {

void Game::Timer1_Timer() {
    s_.scheduler.doEvents();
    playphrases();
    if (menu.menuitem != 0) return;
    musiccountdown();
    if (menu.paused == 1) return;
    prizestep();
    coachstep();
    if (training.beaconmode == 0 && levels.level > 0) drainstep();
    if (training.beaconmode == 1 && menu.menustate == 0 && levels.level == 0) beaconstep();
    samplestroke();
}

void Game::playphrases() {
    if (auto phrase = nextphrase(phrases)) {
        // Loading the next phrase releases the one still sounding: it is cut off.
        setsound(phraseslot, *phrase);
        channels.play(phraseslot, false);
    }
}

void Game::prizestep() {
    serveprizes(prizes, [this](const std::string& file, int volume, int pan) {
        makesound(file, volume, pan);
    });
}

void Game::coachstep() {
    if (levels.level > 0) levels.coachticks += 1;
    if (levels.coachticks < kCoachWindowTicks || levels.level <= 0) return;
    const double gain = levels.points - levels.lastpoints;
    if (gain >= 100) {
        const int r = 1 + static_cast<int>(platform::Int(2 * random()));
        makesound(sound2(coachRemark(gain, r)), 0, -10000);
    }
    levels.lastpoints = levels.points;
    levels.coachticks = 0;
}

void Game::drainstep() {
    if (levels.points <= 0) return;
    const double d = drainPerTick(levels.difficulty);
    const double before = levels.lost;
    levels.points -= d;
    levels.lost += d;
    const std::string warning = drainWarning(before, levels.lost);
    if (!warning.empty()) makesound(sound2(warning), -200, -10000);
}

}  // namespace ombrisa
