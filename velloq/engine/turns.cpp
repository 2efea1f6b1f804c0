// The player's turn actions: a step (which becomes an attack on a person who
// is not facing the mover), waiting, and the jump through time, each with its
// refusals.
#include <cmath>
#include <optional>

#include "platform/core/numbers.h"
#include "velloq/engine/game.h"

namespace velloq {

namespace {

constexpr const char* kLastTickRefusal =
    "Time cannot move on past tick 999.  Jump back through time to carry on.";
constexpr const char* kJumpLimitRefusal =
    "You cannot jump through time again.  There are already 51 versions of you.";
constexpr const char* kJumpAborted = "Time jump aborted.";

int stepDx(int direction) {
    return direction == kLeft ? -1 : direction == kRight ? 1 : 0;
}
int stepDy(int direction) {
    return direction == kUp ? -1 : direction == kDown ? 1 : 0;
}

// The facing of a person who looks at someone stepping toward him in
// `direction`.
int facingTowardMover(int direction) {
    switch (direction) {
        case kUp:
            return kDown;
        case kDown:
            return kUp;
        case kLeft:
            return kRight;
        default:
            return kLeft;
    }
}

// The whole part of the jump target typed by the player, or nothing when it
// reads as an aborted jump (blank or not a number). A number too large for
// any tick stays as it is, so that the range checks name the limit it passed.
std::optional<double> jumpTarget(std::string_view answer) {
    const std::optional<double> typed = platform::typedNumber(answer);
    if (!typed) return std::nullopt;
    return platform::Int(*typed);  // an infinity stays as it is
}

}  // namespace

bool Game::refuseTurnAtLastTick() {
    if (state_->clock.tick < kLastTick) return false;
    sayit(kLastTickRefusal);
    return true;
}

void Game::recordArrival(int x, int y) {
    SelfTimelines& sv = state_->selves;
    const int t = state_->clock.tick;
    const int c = sv.selfcount;
    sv.selfx[t][c] = x;
    sv.selfy[t][c] = y;
    sv.selfcarry[t][c] = sv.selfcarry[t - 1][c];
}

bool Game::step(int direction) {
    if (direction < kUp || direction > kRight) return false;
    if (refuseTurnAtLastTick()) return false;
    State& s = *state_;
    const int t = s.clock.tick;
    const int c = s.selves.selfcount;
    const int tx = s.selves.selfx[t][c] + stepDx(direction);
    const int ty = s.selves.selfy[t][c] + stepDy(direction);

    // Off the grid counts as a wall: the tables end there.
    if (tx < 1 || tx > s.map.mapw || ty < 1 || ty > s.map.maph) {
        sayit("Cannot walk through the wall.");
        return false;
    }
    const int tile = s.map.tiles[tx][ty];
    if (tile == kWall && s.map.roomname[tx][ty] == kWallName) {
        sayit("Cannot walk through the wall.");
        return false;
    }
    if (tile == kWall) {
        sayit("You cannot walk here at this time.");
        return false;
    }
    if (tile == kClosedDoor) {
        sayit("Cannot walk through the closed door.");
        return false;
    }
    const NpcTimelines& n = s.npcs;
    for (int i = 1; i <= n.npccount; ++i) {
        const int state = n.npcstate[i][t];
        const bool standing = state == kAlive || state == kAiming || state == kJustFired;
        if (standing && n.npcx[i][t] == tx && n.npcy[i][t] == ty &&
            n.npcface[i][t] == facingTowardMover(direction)) {
            sayit("You cannot attack people who are facing you.");
            return false;
        }
    }

    s.selves.selfact[t][c] = direction;
    upatick();
    recordArrival(tx, ty);
    s.cursor.cursorx = tx;
    s.cursor.cursory = ty;
    stuffcheck();
    drawscreen();
    return true;
}

bool Game::wait() {
    if (refuseTurnAtLastTick()) return false;
    State& s = *state_;
    const int t = s.clock.tick;
    const int c = s.selves.selfcount;
    const int x = s.selves.selfx[t][c];
    const int y = s.selves.selfy[t][c];
    s.selves.selfact[t][c] = kStandStill;
    upatick();
    recordArrival(x, y);
    stuffcheck();
    drawscreen();
    return true;
}

bool Game::jumpLimitReached() const {
    return state_->selves.selfcount >= kLastSelf;
}

bool Game::timejump(std::string_view answer) {
    State& s = *state_;
    const std::optional<double> target = jumpTarget(answer);
    if (!target) {
        sayit(kJumpAborted);
        return false;
    }
    if (jumpLimitReached()) {
        sayit(kJumpLimitRefusal);
        return false;
    }
    if (*target > s.clock.maxtick) {
        sayit("You cannot travel farther ahead than " + std::to_string(s.clock.maxtick) + ".");
        return false;
    }
    if (*target < 0) {
        sayit("You cannot travel back to before you first woke up.");
        return false;
    }
    const int to = static_cast<int>(*target);
    SelfTimelines& sv = s.selves;
    const int c = sv.selfcount;
    const int from = s.clock.tick;
    const int x = sv.selfx[from][c];
    const int y = sv.selfy[from][c];
    for (int i = 0; i <= c; ++i) {
        if (sv.selfact[to][i] != kAbsent && sv.selfx[to][i] == x && sv.selfy[to][i] == y) {
            sayit("A version of you is already in that spot, at that time.");
            return false;
        }
    }
    const NpcTimelines& n = s.npcs;
    for (int i = 1; i <= n.npccount; ++i) {
        if (n.npcstate[i][to] != kDead && n.npcx[i][to] == x && n.npcy[i][to] == y) {
            sayit("A " + n.npcname[i] + " is already in that spot, at that time.");
            return false;
        }
    }

    for (int k = from; k <= kLastTick; ++k) sv.selfact[k][c] = kAbsent;
    sv.selfact[from][c] = kJumpAway;
    sv.selfcount = c + 1;
    const int arrival = sv.selfcount;
    for (int k = 0; k < to; ++k) sv.selfact[k][arrival] = kAbsent;
    s.clock.tick = to;
    s.list1.clear();
    sv.selfact[to][arrival] = kStandStill;
    sv.selfx[to][arrival] = x;
    sv.selfy[to][arrival] = y;
    addmessage("You have jumped through time.");
    stuffcheck();
    drawscreen();
    return true;
}

void Game::recheck() {
    state_->list1.clear();
    state_->flow.lastroom.clear();
    stuffcheck();
}

}  // namespace velloq
