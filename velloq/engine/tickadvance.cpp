// The tick advance: every character's timeline is carried one tick forward,
// armed guards move on through their firing cycle, the counters advance, and
// walking characters take one step toward their destinations. Past selves
// need nothing here: their places at every tick are already recorded.
#include "velloq/engine/game.h"

namespace velloq {

namespace {

bool walkable(int tile) {
    return tile == kFloor || tile == kOpenDoor || tile == kComputer || tile == kSwitch;
}

}  // namespace

void Game::upatick() {
    State& s = *state_;
    s.list1.clear();
    const int t = s.clock.tick;
    // Callers refuse a turn at the last tick; the timelines end there.
    if (t >= kLastTick) return;

    NpcTimelines& n = s.npcs;
    const int count = n.npccount;
    for (int i = 1; i <= count; ++i) {
        n.npcstate[i][t + 1] = n.npcstate[i][t];
        n.npcx[i][t + 1] = n.npcx[i][t];
        n.npcy[i][t + 1] = n.npcy[i][t];
        n.npcgox[i][t + 1] = n.npcgox[i][t];
        n.npcgoy[i][t + 1] = n.npcgoy[i][t];
        n.npcface[i][t + 1] = n.npcface[i][t];
        if (n.npcname[i] == kArmedGuard) {
            if (n.npcstate[i][t] == kJustFired) n.npcstate[i][t + 1] = kAlive;
            if (n.npcstate[i][t] == kAiming) n.npcstate[i][t + 1] = kJustFired;
        }
    }

    s.clock.tick = t + 1;
    if (s.clock.lifetick < kMostLifeTicks) s.clock.lifetick += 1;
    s.selves.selfstamp[s.clock.tick][s.selves.selfcount] = s.clock.lifetick;
    if (s.clock.tick > s.clock.maxtick) s.clock.maxtick = s.clock.tick;

    walkNpcs();
}

void Game::walkNpcs() {
    State& s = *state_;
    NpcTimelines& n = s.npcs;
    const int t = s.clock.tick;
    for (int i = 1; i <= n.npccount; ++i) {
        const int x = n.npcx[i][t];
        const int y = n.npcy[i][t];
        const int gox = n.npcgox[i][t];
        const int goy = n.npcgoy[i][t];
        if (n.npcstate[i][t] != kAlive || (x == gox && y == goy)) continue;

        int tx = x;
        int ty = y;
        int face = n.npcface[i][t];
        if (gox != x) {
            tx = gox < x ? x - 1 : x + 1;
            face = gox < x ? kLeft : kRight;
        }
        // A diagonal step faces the vertical way.
        if (goy != y) {
            ty = goy < y ? y - 1 : y + 1;
            face = goy < y ? kUp : kDown;
        }

        // The target lies between the character and its destination, both
        // inside the tables, so it does too.
        if (!walkable(s.map.tiles[tx][ty])) continue;
        bool blocked = false;
        for (int j = 1; j <= n.npccount && !blocked; ++j)
            blocked = n.npcx[j][t] == tx && n.npcy[j][t] == ty;
        if (blocked || occupied(tx, ty) != -1) continue;

        addmessage(n.npcname[i] + " has moved from " + returncoords(x, y) + " to " +
                   returncoords(tx, ty) + ".");
        n.npcx[i][t] = tx;
        n.npcy[i][t] = ty;
        n.npcface[i][t] = face;
    }
}

}  // namespace velloq
