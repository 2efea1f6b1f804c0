// A crowded Velloq game for benchmarks: a 100 by 100 map that is one large
// room full of computers, switches and doors, 20 characters (half of them
// armed, some walking), 20 switch-door links and 50 selves, at tick 998.
#pragma once

#include "velloq/engine/game.h"

namespace velloq::bench {

inline void buildBusyWorld(Game& game) {
    State& s = game.state();
    MapGrid& m = s.map;
    m.mapw = kMapLimit;
    m.maph = kMapLimit;
    for (int x = 1; x <= m.mapw; ++x) {
        for (int y = 1; y <= m.maph; ++y) {
            const bool border = x == 1 || y == 1 || x == m.mapw || y == m.maph;
            m.tiles[x][y] = border ? kWall : kFloor;
            m.roomname[x][y] = border ? "wall" : "the great hall";
            if (!border && x % 9 == 0 && y % 7 == 0) m.tiles[x][y] = kComputer;
        }
    }
    for (int k = 1; k <= 20; ++k) {
        const int y = 4 * k;
        m.tiles[m.mapw][y] = kClosedDoor;
        m.roomname[m.mapw][y] = "a side door";
        s.links.switchx[k] = 90;
        s.links.switchy[k] = y;
        s.links.doorx[k] = m.mapw;
        s.links.doory[k] = y;
        m.tiles[90][y] = kSwitch;
    }
    s.links.linkcount = 20;

    constexpr int tick = kLastTick - 1;
    for (auto& row : s.selves.selfact) row.fill(kAbsent);
    // 49 past selves in a grid, every one of them present at every tick up to
    // now, half of them holding a switch; the current self in the middle.
    for (int i = 0; i < kLastSelf; ++i) {
        const int x = i < 20 ? 90 : 10 + 3 * (i % 20);
        const int y = i < 20 ? 4 * (i + 1) : 20 + 5 * (i / 20);
        for (int t = 0; t <= tick; ++t) {
            s.selves.selfact[t][i] = i % 10;
            s.selves.selfx[t][i] = x;
            s.selves.selfy[t][i] = y;
        }
        s.selves.selfact[tick][i] = kStandStill;
    }
    s.selves.selfcount = kLastSelf - 1;
    const int c = s.selves.selfcount;
    s.selves.selfact[tick][c] = kStandStill;
    s.selves.selfx[tick][c] = 50;
    s.selves.selfy[tick][c] = 50;

    NpcTimelines& n = s.npcs;
    n.npccount = kLastNpc;
    for (int i = 1; i <= kLastNpc; ++i) {
        n.npcname[i] = i % 2 ? "Guard" : kArmedGuard;
        for (int t = 0; t <= kLastTick; ++t) {
            n.npcstate[i][t] = kAlive;
            n.npcx[i][t] = 12 + 4 * i;
            n.npcy[i][t] = 70;
            n.npcgox[i][t] = i % 3 ? 12 + 4 * i : 12;
            n.npcgoy[i][t] = 90;
            n.npcface[i][t] = 1 + i % 4;
        }
    }
    s.clock = {tick, tick, 5000};
    s.cursor = {50, 50};
    s.flow.mission = 1;
    s.flow.menustate = 0;
}

}  // namespace velloq::bench
