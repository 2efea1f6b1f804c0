// The resolution of a tick in its nine fixed steps, and the first four of
// them: the current self's presence, paradoxes, attacks and gunfire. A death
// is spoken at once and ends the mission; nothing after it runs.
#include "velloq/engine/game.h"

namespace velloq {

namespace {

// A step recorded at the tick before an attack reads as that attack.
int asAttack(int action) {
    // pastSelfPiece reads 1 to 4 as steps and 6 to 9 as attacks, so a step left, 3, becomes an
    // attack to the left, 8. Other codes come back unchanged, which lets a self that kills two
    // characters on one tile pass through here twice.
    return action >= kUp && action <= kRight ? action + 5 : action;
}

}  // namespace

// The order matters. The current self must be present before it is compared with others or
// attacks, and attacks come before gunfire so that a guard killed this tick does not shoot.
// haltcheck is cleared just before the events, so a 1 after them means that the mission ended in
// this tick.
void Game::stuffcheck() {
    markCurrentSelfPresent();
    if (checkParadox()) return;
    resolveAttacks();
    if (resolveGunfire()) return;
    resolveAwareness();
    if (resolveLinks()) return;
    state_->flow.haltcheck = 0;
    missionevents();
    if (state_->flow.haltcheck == 1) return;
    describeRoom();
    reportTick();
}

void Game::markCurrentSelfPresent() {
    SelfTimelines& sv = state_->selves;
    int& action = sv.selfact[state_->clock.tick][sv.selfcount];
    // Only an empty entry is filled; an action already recorded for this tick stays. Left absent,
    // the current self would be passed over by resolveAttacks.
    if (action == kAbsent) action = kStandStill;
}

// Compares the current self with each earlier one at this tick; the first that shares its tile
// ends the game. Which message is spoken depends on who was absent one tick before, as that one
// has just arrived by a jump.
bool Game::checkParadox() {
    const SelfTimelines& sv = state_->selves;
    const int t = state_->clock.tick;
    const int c = sv.selfcount;
    for (int i = 0; i < c; ++i) {
        if (sv.selfact[t][i] == kAbsent || sv.selfx[t][i] != sv.selfx[t][c] ||
            sv.selfy[t][i] != sv.selfy[t][c])
            continue;
        // The test for tick 0 comes first because there is no tick before it to look up.
        if (t == 0 || sv.selfact[t - 1][c] == kAbsent) {
            sayit(
                "You have just jumped into a previous version of your self.  This was a horrible "
                "and painful way to die.  Game over.  Main menu.");
        } else if (sv.selfact[t - 1][i] == kAbsent) {
            sayit(
                "A previous version of you, jumped in to this time right inside of you.  This was "
                "a horrible and painful way to die.  Game over.  Main menu.");
        } else {
            sayit(
                "You have bumped in to a previous version of your self.  Even this small change "
                "has destroyed the continuity of your time line.  Game over.  Main menu.");
        }
        gameover();
        return true;
    }
    return false;
}

void Game::resolveAttacks() {
    State& s = *state_;
    SelfTimelines& sv = s.selves;
    NpcTimelines& n = s.npcs;
    const int t = s.clock.tick;
    // Runs up to and including selfcount, so earlier selves kill again when their ticks are
    // replayed.
    for (int self = 0; self <= sv.selfcount; ++self) {
        if (sv.selfact[t][self] == kAbsent) continue;
        const int x = sv.selfx[t][self];
        const int y = sv.selfy[t][self];
        for (int i = 1; i <= n.npccount; ++i) {
            if (n.npcstate[i][t] == kDead || n.npcx[i][t] != x || n.npcy[i][t] != y) continue;
            n.npcstate[i][t] = kDead;
            const std::string killer =
                self == sv.selfcount ? "You have killed the " : "Another you just killed the ";
            addmessage(killer + n.npcname[i] + " at " + returncoords(x, y) + ".");
            // The rest of the timeline is overwritten, or the character would stand up again at
            // the next tick. Ticks before t keep it alive for a self that jumps back.
            for (int k = t; k <= kLastTick; ++k) n.npcstate[i][k] = kDead;
            // The step that led onto this tile was recorded one tick earlier, so that entry is the
            // one changed; tick 0 has none.
            if (t > 0) sv.selfact[t - 1][self] = asAttack(sv.selfact[t - 1][self]);
        }
    }
}

bool Game::resolveGunfire() {
    State& s = *state_;
    NpcTimelines& n = s.npcs;
    const MapGrid& m = s.map;
    const int t = s.clock.tick;
    for (int g = 1; g <= n.npccount; ++g) {
        // A guard killed by one with a lower number is already dead when its turn comes and does
        // not fire.
        if (n.npcname[g] != kArmedGuard || n.npcstate[g][t] != kJustFired) continue;
        const int gx = n.npcx[g][t];
        const int gy = n.npcy[g][t];
        const int face = n.npcface[g][t];
        // Without a direction dx and dy would both be 0, and the flight below would never leave
        // the guard's tile.
        if (face < kUp || face > kRight) continue;
        const int dx = face == kLeft ? -1 : face == kRight ? 1 : 0;
        const int dy = face == kUp ? -1 : face == kDown ? 1 : 0;
        const std::string shooter = "The " + n.npcname[g] + " at " + returncoords(gx, gy);

        // The bullet flies to the edge of the map unless something stops it.
        for (int x = gx + dx, y = gy + dy;; x += dx, y += dy) {
            // Only the axis of flight can leave the map through the steps. A guard at (3,5) facing
            // right on a map 10 wide tries columns 4 to 10 and stops at 11.
            if (dx != 0 && (x < 1 || x > m.mapw)) break;
            if (dy != 0 && (y < 1 || y > m.maph)) break;
            if (m.tiles[x][y] == kWall) {
                addmessage(shooter + " fired a bullet into the wall at " + returncoords(x, y) +
                           ".");
                break;
            }
            if (m.tiles[x][y] == kClosedDoor) {
                addmessage(shooter + " fired a bullet into the closed door at " +
                           returncoords(x, y) + ".");
                break;
            }
            // Selves are looked for before characters, so on a shared tile the self is hit and the
            // game ends.
            const int hit = occupied(x, y);
            if (hit == s.selves.selfcount) {
                sayit("You were shot by the " + n.npcname[g] + " at " + returncoords(gx, gy) + ".");
                gameover();
                return true;
            }
            if (hit > -1) {
                sayit("A previous 'you' was shot by the " + n.npcname[g] + " at " +
                      returncoords(gx, gy) + ".");
                gameover();
                return true;
            }
            int victim = 0;
            for (int i = 1; i <= n.npccount && victim == 0; ++i) {
                // The dead do not stop a bullet; it flies on over them.
                if (n.npcstate[i][t] != kDead && n.npcx[i][t] == x && n.npcy[i][t] == y) victim = i;
            }
            if (victim != 0) {
                for (int k = t; k <= kLastTick; ++k) n.npcstate[victim][k] = kDead;
                addmessage(shooter + " shot, and killed, the " + n.npcname[victim] + " at " +
                           returncoords(x, y) + ".");
                // One bullet kills one character at most.
                break;
            }
        }
    }
    return false;
}

}  // namespace velloq
