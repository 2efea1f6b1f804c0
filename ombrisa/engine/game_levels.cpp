// Levels and missions: starting a level, drawing and announcing missions,
// and passing a level up to the ending after the tenth.
#include "ombrisa/engine/game.h"
#include "platform/core/numbers.h"

namespace ombrisa {

void Game::newgame(int temp) {
    training.beaconmode = 0;
    levels.mission.clear();
    levels.level = temp;
    menu.menustate = 0;
    menu.menuitem = 0;
    training.mapnum = 0;
    music.musictimer = 10;
    levels.points = 0;
    levels.target = levelTarget(1);
    levels.lost = 0;
    levels.lastpoints = 0;
    levels.coachticks = 0;
    setsound(beaconslot, sound2("dink2.wav"));
    hold(1);
    // Read after the wait: the level is whatever the player left it at.
    applyLevelTable(levels);
    setmission();
    saymission(15);
}

void Game::setmission() {
    bool anyUnlocked = false;
    for (int n = 1; n <= kSpellCount; ++n) anyUnlocked = anyUnlocked || levels.unlocked[n] != 0;
    if (!anyUnlocked) return;  // no level set up yet: there is nothing to draw from
    while (levels.mission.size() < kMissionLength) {
        int r = 0;
        do {
            r = 1 + static_cast<int>(platform::Int(10 * random()));
        } while (r < 1 || r > kSpellCount || levels.unlocked[r] == 0);
        levels.mission += spellLetter(r);
    }
}

void Game::saymission(double temp) {
    if (levels.level == kLastLevel + 1) return;
    for (size_t i = 0; i < levels.mission.size(); ++i) {
        const int n = spellOfLetter(levels.mission[i]);
        if (n == 0) continue;
        newprize(sound2(missionPhrase(n)), 0, 10000, temp + 8 * static_cast<double>(i));
    }
}

void Game::levelpassed() {
    makesound(sound2("advance.wav"), -500, 0);
    levels.level += 1;
    const int n = levels.level;
    if (n >= 2 && n <= kLastLevel)
        newprize(sound2(levelReachedPhrase(n, levels.maxlevel)), 0, 0, 30);
    levels.mission.clear();
    if (n > levels.maxlevel) {
        levels.maxlevel = n;
        if (int* best = bestLevelOf(levels, levels.difficulty)) *best = levels.maxlevel;
        saveprogress();
    }
    levels.points = 0;
    if (n >= 2 && n <= kLastLevel) {
        levels.target = levelTarget(n);
        if (n < kLastLevel) levels.unlocked[n + 1] = 1;
    }
    if (n == kLastLevel + 1) {
        levels.mission.clear();
        setsound(musicslot, sound2(musicLoopFile(1)));
        setvol(musicslot, -2000);
        setpan(musicslot, 0);
        channels.play(musicslot, true);
        music.musictimer = -1;  // the closing loop plays on; no segment follows
        hold(2.5);
        makesound(sound2("ending.wav"), 0, 0);
    } else {
        setmission();
        saymission(45);
    }
}

}  // namespace ombrisa
