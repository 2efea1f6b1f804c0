// The end of a stroke: which spell it was, whether the mission wanted it, and
// the coins and points a correct spell earns during a level.
#include "ombrisa/engine/game.h"
#include "ombrisa/engine/spells.h"
#include "platform/core/numbers.h"

namespace ombrisa {

namespace {

constexpr int kNoSpell = 0;
constexpr int kMissionSpell = -1;

}  // namespace

void Game::Form_MouseUp(int /*Button*/, int /*Shift*/, double /*X*/, double /*Y*/) {
    if (stroke.drawing == 0) return;
    stroke.drawing = 0;
    s_.window.clearDrawing();
    int spellnumber = kNoSpell;
    const SpellMatches matched = matchSpells(stroke.straightstroke, stroke.diagstroke);
    for (int n = 1; n <= kSpellCount; ++n) {
        if (!matched[n]) continue;
        spellnumber = n;
        makesound(sound2(spell(n).castSound), -500, 0);
        makesound(sound2(spell(n).effectSound), -1000, 0);
    }
    // Only the mission's next spell counts: its spells are cast in order.
    if (spellnumber != kNoSpell && !levels.mission.empty() &&
        levels.mission.front() == spellLetter(spellnumber))
        spellnumber = kMissionSpell;
    if (spellnumber == kMissionSpell)
        makesound(sound2("braille.wav"), -2000, 0);
    else
        makesound(sound2("blocked.wav"), -500, 0);
    if (spellnumber == kMissionSpell && levels.level > 0) rewardspell();
    stroke.curdir.clear();
    stroke.lastdir.clear();
    centermouse();
}

void Game::rewardspell() {
    levels.mission.erase(0, 1);
    // The draws keep their order: the shower first, then each coin's c, pan, delay.
    auto coin = [this](const char* stem, int delaySpan, int delayFrom) {
        const int c = static_cast<int>(platform::Int(random() * 2)) + 1;
        const int pan = static_cast<int>(platform::Int(random() * 4000)) - 2000;
        const int delay = static_cast<int>(platform::Int(random() * delaySpan)) + delayFrom;
        newprize(sound2(stem + std::to_string(c) + ".wav"), -500, pan, delay);
    };
    coin("coins", 20, 5);
    for (int i = 0; i < 3; ++i) coin("coin", 25, 10);
    levels.points += kSpellPoints;
    levels.lost = 0;
    if (levels.mission.empty() && levels.points < levels.target) {
        setmission();
        saymission(10);
    }
    if (levels.points >= levels.target) levelpassed();
}

void Game::playsoundmapof(int n) {
    const std::string file = soundMapFile(n);
    if (!file.empty()) makesound(sound2(file), 0, 0);
}

void Game::soundmapkey(int Shift) {
    if (Shift == 0) {
        if (levels.level == 0) {
            training.beaconmode = 0;
            training.soundmapmode = 1;
            playsoundmapof(training.mapnum);
        } else {
            training.soundmapmode = 1;
            // No mission (the ending, or a level still opening): no map to play.
            if (!levels.mission.empty()) playsoundmapof(spellOfLetter(levels.mission.front()));
        }
    } else if (Shift == 1) {
        if (levels.level == 0) training.beaconmode = 1;
        training.soundmapmode = 0;
        makesound(sound2("braille.wav"), -1000, 0);
    }
}

}  // namespace ombrisa
