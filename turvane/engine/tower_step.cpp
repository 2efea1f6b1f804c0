#include "turvane/engine/tower_step.h"

#include <algorithm>
#include <cmath>

#include "common/spoken_numbers.h"
#include "turvane/engine/sound_roles.h"

namespace turvane {
namespace {

// A frost tower sees an already slowed monster this much farther away, which
// puts it out of any range.
constexpr double kSlowedOffset = 99999;
constexpr double kTicksPerMinute = 600;
// Shots fade with distance and are silent from here on (hundredths of a dB).
constexpr double kFaintestShot = -5000;
constexpr double kPanLimit = 10000;

int towerCount(const GameState& state) {
    return std::min(state.game.towercount, kMaxTowers);
}
int monsterCount(const GameState& state) {
    return std::min(state.game.monstercount, kMaxMonsters);
}

MapPoint towerPoint(const Tower& tower) {
    return {100.0 * tower.towerx, 100.0 * tower.towery};
}

// The listener's place inside its tile comes from the virtual mouse, mapped
// over the map as the mouse handler maps it; an empty mouse area (never set
// up) puts the listener at the tile's corner.
double mouseOffset(double v, double vmin, double vmax, int mapsize) {
    const double span = vmax - vmin;
    if (roundEven(span) == 0) return 0;
    const double t = 1 + static_cast<double>(intDiv((v - vmin) * mapsize * 100, span));
    return t - 100 * Int(t / 100);
}

}  // namespace

MapPoint monsterPoint(const Monster& m) {
    MapPoint p{100.0 * m.monsterx, 100.0 * m.monstery};
    switch (m.monsterdir) {
        case dirs::kNorth:
            p.y -= m.monsterprogress;
            break;
        case dirs::kSouth:
            p.y += m.monsterprogress;
            break;
        case dirs::kWest:
            p.x -= m.monsterprogress;
            break;
        case dirs::kEast:
            p.x += m.monsterprogress;
            break;
        default:
            break;
    }
    return p;
}

double tileDistance(MapPoint a, MapPoint b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::floor(std::sqrt(dx * dx + dy * dy));
}

bool withinReach(MapPoint a, MapPoint b, double reach, double extra) {
    // Most monsters are far from a given tower along one axis: they are
    // turned away before the root is taken (the margin covers rounding).
    const double bound = reach - extra + 2;
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    if (dx > bound || -dx > bound || dy > bound || -dy > bound) return false;
    return tileDistance(a, b) + extra <= reach;
}

void TowerStep::run(double bounty) {
    // Monsters stand still while the towers act.
    const int monstercount = monsterCount(state_);
    for (int m = 1; m <= monstercount; ++m) points_[m] = monsterPoint(state_.monsters[m]);
    cells_.build(points_, monstercount);
    const int towercount = towerCount(state_);
    for (int z = 1; z <= towercount; ++z) {
        if (state_.towers[z].towertype != towers::kFree) stepTower(z, bounty);
    }
}

bool TowerStep::inRange(int z, int m, double extra) const {
    const Tower& tower = state_.towers[z];
    return withinReach(towerPoint(tower), points_[m], 100 * tower.towerrange, extra);
}

void TowerStep::stepTower(int z, double bounty) {
    Tower& tower = state_.towers[z];
    tower.towertarget = chooseTarget(z);
    if (tower.towercooldown > 0) tower.towercooldown -= 1;
    const int target = tower.towertarget;
    if (tower.towercooldown > 0 || target == 0 || !state_.monsters[target].alive()) return;
    shotSound(z);
    applyEffect(z, target, bounty);
    tower.towercooldown = kTicksPerMinute / tower.towerrof;
}

int TowerStep::chooseTarget(int z) const {
    const Tower& tower = state_.towers[z];
    const MapPoint at = towerPoint(tower);
    const double reach = 100 * tower.towerrange;
    int target = 0;
    double farthest = 0;
    // Monsters come by place, not by slot; the choice is the one a scan in
    // slot order makes: the farthest walked, among equals the lowest slot,
    // and never one that has walked nothing.
    cells_.forEachNear(at, reach, [&](int m) {
        const Monster& monster = state_.monsters[m];
        if (!monster.alive()) return;
        const double walked = monster.monsterdistance;
        const bool better = walked > farthest || (target != 0 && walked == farthest && m < target);
        if (!better) return;
        const bool slowed =
            tower.towertype == towers::kFrost && monster.monsterspeed < monster.monsterbasespeed;
        if (!withinReach(at, points_[m], reach, slowed ? kSlowedOffset : 0)) return;
        target = m;
        farthest = walked;
    });
    return target;
}

MapPoint TowerStep::listener() const {
    const CursorState& c = state_.cursor;
    const MapState& map = state_.map;
    return {100.0 * c.cursorx + mouseOffset(c.mousevx, c.mousexmin, c.mousexmax, map.mapwidth),
            100.0 * c.cursory + mouseOffset(c.mousevy, c.mouseymin, c.mouseymax, map.mapheight)};
}

void TowerStep::shotSound(int z) {
    const Tower& tower = state_.towers[z];
    const MapPoint ear = listener();
    const double d = tileDistance(towerPoint(tower), ear);
    const double q = 100 * d / (130 * tower.towerrange);
    if (q > 130 * tower.towerrange) return;
    const double volume = -15 * q;
    if (volume <= kFaintestShot) return;
    const double pan = 2000 * (100.0 * tower.towerx - ear.x + 50) / (100 * tower.towerrange);
    firetower(z, volume, std::clamp(pan, -kPanLimit, kPanLimit));
}

void TowerStep::firetower(int z, double temp, double temp2) {
    soundslot_ += 1;
    if (soundslot_ > slots::kLastShot) soundslot_ = slots::kFirstShot;
    const std::string& file = sounds_.shotSound(state_.towers[z].towertype);
    common::SoundSlots& slots = sounds_.slots();
    if (slots.soundfiles(soundslot_) != file && !sounds_.setsound(soundslot_, file)) return;
    slots.setvol(soundslot_, temp);
    slots.setpan(soundslot_, temp2);
    slots.play(soundslot_, false);
}

void TowerStep::applyEffect(int z, int t, double bounty) {
    Tower& tower = state_.towers[z];
    Monster& target = state_.monsters[t];
    const int monstercount = monsterCount(state_);
    switch (tower.towertype) {
        case towers::kRifle:
        case towers::kSniper:
            hit(z, t, bounty);
            break;
        case towers::kCannon:
            // Splash: everything alive on the target's tile, the target included.
            for (int m = 1; m <= monstercount; ++m) {
                const Monster& other = state_.monsters[m];
                if (other.alive() && other.monsterx == target.monsterx &&
                    other.monstery == target.monstery) {
                    hit(z, m, bounty);
                }
            }
            break;
        case towers::kMicrowave:
            hit(z, t, bounty);
            // Then everything alive in range, the surviving target once more.
            for (int m = 1; m <= monstercount; ++m) {
                if (state_.monsters[m].alive() && inRange(z, m, 0)) {
                    hit(z, m, bounty);
                }
            }
            break;
        case towers::kFrost: {
            const double slowed = target.monsterbasespeed * (1 - tower.towerdamage / 100);
            if (target.monsterspeed > slowed) {
                target.monsterspeed = slowed;
                tower.towershots += 1;
            }
            break;
        }
        case towers::kRelativity:
            // A share of what is left: it weakens but never kills.
            target.monsterhp = Int(target.monsterhp * ((100 - tower.towerdamage) / 100));
            if (target.monsterhp <= 0) target.monsterhp = 1;
            tower.towershots += 1;
            break;
        default:
            break;
    }
}

void TowerStep::hit(int z, int m, double bounty) {
    Monster& monster = state_.monsters[m];
    monster.monsterhp -= state_.towers[z].towerdamage;
    state_.towers[z].towershots = countedUp(state_.towers[z].towershots, kMostHits);
    if (monster.monsterhp <= 0) kill(z, m, bounty);
}

void TowerStep::kill(int z, int m, double bounty) {
    RunningGame& game = state_.game;
    Monster& monster = state_.monsters[m];
    monster.monsterhp = 0;
    game.money += bounty;
    state_.towers[z].towerkills = countedUp(state_.towers[z].towerkills, kMostHits);
    // An early kill is worth more: 19 within the first 2 tiles, none after 38.
    game.score += 10;
    const double earlyBonus = Int((4000 - monster.monsterdistance) / 200);
    if (earlyBonus > 0) game.score += earlyBonus;
    const int towercount = towerCount(state_);
    for (int other = 1; other <= towercount; ++other) {
        if (state_.towers[other].towertarget == m) state_.towers[other].towertarget = 0;
    }
    common::PhraseQueue& phrases = sounds_.phrases();
    phrases.clear();
    sounds_.slots().stop(slots::kPhrase);
    if (state_.settings.earningsoff == 0) {
        common::saynumber(phrases, Int(game.money), state_.scratch.numberhold);
        phrases.letHeadStart();
        phrases.say("gold.wav", 10);
    }
}

}  // namespace turvane
