/*
 * Advances a running wave by one step per timer event and closes it once its last monster is gone.
 * A step has a fixed order on the shared GameState: release, walk, sounds, towers, then the
 * release clock. Walking also gathers how near monsters are to the cursor, which the sound stage
 * turns into volume. Losing the last life travels back up as a return value, so the step stops
 * before towers fire. Wave end, victory and defeat hold in place on wait_, and ticks arriving
 * meanwhile return at once.
 */
#include "turvane/engine/game_tick.h"

#include <algorithm>

#include "common/spoken_numbers.h"
#include "turvane/engine/cursor_sounds.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/engine/wave_table.h"

namespace turvane {
namespace {

// Monster speeds are tiles per minute; a tick is a tenth of a second of game
// time, so a monster crosses speed / 6 hundredths of a tile per tick.
constexpr double kSpeedDivisor = 6;

// Rises to 50 at the middle of the tile and falls again: progress 20 gives 20, progress 70 gives
// 30.
double closenessOf(const Monster& monster) {
    const double p = monster.monsterprogress;
    return p <= 50 ? p : 100 - p;
}

}  // namespace

GameTick::GameTick(GameState& state, GameSounds& sounds, common::BlockingWait& wait,
                   EndOfGameReport& report)
    : state_(state), sounds_(sounds), wait_(wait), report_(report), towerStep_(state, sounds) {}

void GameTick::Timer2_Timer() {
    if (wait_.waiting()) return;
    RunningGame& game = state_.game;
    Closeness near;
    // Victory and defeat do not clear waveclock; they rely on this branch to stop further releases
    // and shots. walkMonsters cannot report defeat here, so its result is dropped.
    if (game.frozen == 1) {
        // Paused or over: nothing moves, but monsters near the cursor are heard.
        walkMonsters(near);
        hearMonsters(near);
        return;
    }
    if (game.waveclock == 0) return;

    const Wave wave = whatsnext(game.level, game);
    if (waveIsOver(wave.count)) {
        waveEnd();
        return;
    }
    // One monster comes for each whole number the clock reaches: at 2.5 with one monster out, Int
    // gives 2 and slot 2 is filled; at 2.75 the count is already 2, so the next waits for 3.
    if (game.waveclock <= wave.count && Int(game.waveclock) == game.monstercount + 1) {
        release(wave);
    }
    if (walkMonsters(near) == Walk::Defeated) {
        defeat();
        return;
    }
    hearMonsters(near);
    if (near.none()) verifymytile(state_, sounds_, TowerMenu::LeaveAlone);
    towerStep_.run(wave.bounty);
    // Rounding removes the drift of repeated fractions: ten steps of 0.1 add up to just under 1 in
    // a double, and Int would then miss the whole number.
    game.waveclock = roundTo(game.waveclock + wave.rate, 2);
}

bool GameTick::waveIsOver(double count) const {
    // With a count of 10, a clock of exactly 10 may still release the last monster, so the wave
    // can end only above 10.
    if (state_.game.waveclock <= count) return false;
    const int monstercount = std::min(state_.game.monstercount, kMaxMonsters);
    for (int m = 1; m <= monstercount; ++m) {
        if (state_.monsters[m].alive()) return false;
    }
    return true;
}

void GameTick::release(const Wave& wave) {
    RunningGame& game = state_.game;
    const MapState& map = state_.map;
    // The table holds 500; a wave never asks for more, and a damaged count
    // must not write past the table.
    if (game.monstercount >= kMaxMonsters) return;
    // The first monster of a wave puts the lead back to the path start; otherwise the distance
    // left from the wave before would hold it.
    if (game.monstercount == 0) {
        game.leaddistance = 0;
        game.leadx = map.pathstartx;
        game.leady = map.pathstarty;
    }
    // The count goes up first, so monsters fill the table from slot 1. Waves reuse the slots, so
    // every field is set again below.
    game.monstercount += 1;
    Monster& m = state_.monsters[game.monstercount];
    m.monsterx = map.pathstartx;
    m.monstery = map.pathstarty;
    m.monsterdir = map.pathdir.valueOr(map.pathstartx, map.pathstarty, dirs::kNone);
    m.monsterprogress = 0;
    m.monsterkind = static_cast<int>(wave.kind);
    m.monsterhp = m.monstermaxhp = wave.hp;
    m.monsterspeed = m.monsterbasespeed = wave.speed;
    m.monsterdistance = 0;
}

GameTick::Walk GameTick::walkMonsters(Closeness& near) {
    const int monstercount = std::min(state_.game.monstercount, kMaxMonsters);
    for (int slot = 1; slot <= monstercount; ++slot) {
        Monster& monster = state_.monsters[slot];
        if (!monster.alive()) continue;
        if (state_.game.frozen == 0) {
            monster.monsterdistance += monster.monsterspeed / kSpeedDivisor;
            monster.monsterprogress += monster.monsterspeed / kSpeedDivisor;
            // Speed 60 adds 10 per tick, so a tile takes ten ticks. One call crosses at most one
            // tile and keeps the excess: 104 goes on as 4.
            if (monster.monsterprogress >= 100 && walkOneTile(monster) == Walk::Defeated) {
                return Walk::Defeated;
            }
        }
        listen(monster, near);
    }
    return Walk::Going;
}

GameTick::Walk GameTick::walkOneTile(Monster& monster) {
    RunningGame& game = state_.game;
    const MapState& map = state_.map;
    monster.monsterprogress -= 100;
    // The base tile must be crossed fully before it costs a life. Zero hit points then keep the
    // monster out of later walks and let the wave end.
    if (monster.monsterx == map.pathendx && monster.monstery == map.pathendy) {
        monster.monsterhp = 0;
        sounds_.playEvent(slots::kEvent, "lifelost.wav");
        game.lives -= 1;
        // Below 0 as well: a game loaded with no lives left can still be lost.
        if (game.lives <= 0) return Walk::Defeated;
    }
    monster.monsterx += dirs::dx(monster.monsterdir);
    monster.monstery += dirs::dy(monster.monsterdir);
    if (monster.monsterdistance > game.leaddistance) {
        game.leaddistance = monster.monsterdistance;
        game.leadx = monster.monsterx;
        game.leady = monster.monstery;
    }
    // Off the grids there is no path: the monster stands still there.
    monster.monsterdir = map.pathdir.valueOr(monster.monsterx, monster.monstery, dirs::kNone);
    return Walk::Going;
}

void GameTick::listen(const Monster& monster, Closeness& near) const {
    const CursorState& cursor = state_.cursor;
    if (monster.monstery != cursor.cursory) return;  // rows above and below are not heard
    const double c = closenessOf(monster);
    if (monster.monsterx == cursor.cursorx) near.cursor = std::max(near.cursor, c);
    // A monster one column left of the cursor counts as west; of several in one tile, the one
    // nearest the middle decides.
    if (monster.monsterx + 1 == cursor.cursorx) near.west = std::max(near.west, c);
    if (monster.monsterx - 1 == cursor.cursorx) near.east = std::max(near.east, c);
}

void GameTick::hearMonsters(const Closeness& near) {
    // The whole wave is heard with the walking sound of its first monster.
    const std::string& file = sounds_.monsterSound(state_.monsters[1].monsterkind);
    struct Ear {
        int slot;
        double closeness;
        double loudnessPerStep;
    };
    // At closeness 50 the cursor tile reaches -3000 + 60 * 50 = 0 and a neighbour -1500, so at
    // equal closeness a monster beside the cursor is set lower.
    const Ear ears[] = {{slots::kCursorTile, near.cursor, 60},
                        {slots::kWestTile, near.west, 30},
                        {slots::kEastTile, near.east, 30}};
    common::SoundSlots& slots = sounds_.slots();
    for (const Ear& ear : ears) {
        if (ear.closeness <= 0) continue;
        if (!sounds_.ensure(ear.slot, file)) continue;
        slots.setvol(ear.slot, -3000 + ear.loudnessPerStep * ear.closeness);
        slots.play(ear.slot, true);
    }
}

void GameTick::waveEnd() {
    RunningGame& game = state_.game;
    wait_.hold(1);
    sounds_.playEvent(slots::kEvent, "levelcomplete.wav");
    game.monstercount = 0;
    wait_.hold(2);
    // Paid before the last level is tested, so a victory score includes the final wave.
    payInterestAndScore();
    if (game.level == kLastLevel && game.gamemode != modes::kApocalypse) {
        victory();
        return;
    }
    sounds_.phrases().say("interest.wav", 10);
    game.waveclock = 0;
}

// With 257 gold the interest is 25 and gold becomes 282; the score share comes from the 282: 14 on
// easy, 18 on medium, 28 on hard. On hard with 20 lives and 4 towers the score gains 200 + 100 -
// 20 + 100 + 28 = 408.
void GameTick::payInterestAndScore() {
    RunningGame& game = state_.game;
    const double interest = Int(game.money / 10);
    game.money = std::min(game.money + interest, kMostAmount);
    sounds_.phrases().clear();
    saynumber(interest);
    sounds_.phrases().letHeadStart();

    game.score += 10 * game.lives;
    game.score += 100;
    const int towercount = std::min(game.towercount, kMaxTowers);
    for (int z = 1; z <= towercount; ++z) {
        state_.towers[z].towercooldown = 0;
        if (state_.towers[z].towertype > 0) game.score -= 5;
    }
    if (game.difficulty == difficulties::kEasy) game.score -= 100;
    if (game.difficulty == difficulties::kHard) game.score += 100;
    if (Int(game.money / 10) > 0) {
        switch (game.difficulty) {
            case difficulties::kEasy:
                game.score += Int(game.money / 20);
                break;
            case difficulties::kMedium:
                game.score += Int(game.money / 15);
                break;
            case difficulties::kHard:
                game.score += Int(game.money / 10);
                break;
            default:
                break;
        }
    }
    game.score = std::min(game.score, kMostAmount);
}

void GameTick::victory() {
    RunningGame& game = state_.game;
    common::PhraseQueue& phrases = sounds_.phrases();
    game.score += 1000;
    silenceAllSlots();
    phrases.clear();
    phrases.say("victory.wav", 34);
    phrases.letHeadStart();
    game.gamefinished = 1;
    game.frozen = 1;
    wait_.hold(2);
    phrases.say("yourscoreis.wav", 18);
    saynumber(game.score);
    report_.howdIdo();
}

void GameTick::defeat() {
    RunningGame& game = state_.game;
    common::PhraseQueue& phrases = sounds_.phrases();
    // Silencing comes first, because afterwards it would replace the defeat sound in its slot with
    // the blank one.
    silenceAllSlots();
    sounds_.playEvent(slots::kEvent, "defeated.wav");
    game.gamefinished = 1;
    game.frozen = 1;
    wait_.hold(2);
    phrases.clear();
    phrases.say("yourscoreis.wav", 18);
    phrases.letHeadStart();
    saynumber(game.score);
    report_.howdIdo();
}

void GameTick::silenceAllSlots() {
    const std::string blank = sounds_.path("blank.wav");
    // Each slot now holds the blank file, so ensure has to load a walking sound again before it
    // can be heard.
    for (int slot = 0; slot < kSoundSlotCount; ++slot) sounds_.setsound(slot, blank);
}

void GameTick::saynumber(double n) {
    common::saynumber(sounds_.phrases(), n, state_.scratch.numberhold);
}

}  // namespace turvane
