/*
 * Edits a mission's map directly in the game state. The tile keys act on the tile under the
 * cursor, and characters and the starting place are written for tick 0 only. Adding a column or
 * row first checks the size limit, then shifts the characters, the start, the tiles with their
 * room names and the switch links by one, and finally blanks the freed edge.
 */
#include "velloq/program/map_editor.h"

#include "platform/api/keys.h"

namespace velloq {

namespace {

namespace keys = platform::keys;

// Key 3, 4, 5, 6 place a character facing up, down, left, right.
bool placeCharacter(State& s, int facing) {
    // Characters are numbered from 1 and the count is raised before it is used as the index, so
    // the first one gets number 1. With a full table nothing is changed.
    NpcTimelines& n = s.npcs;
    if (n.npccount >= kLastNpc) return false;
    const int i = ++n.npccount;
    n.npcstate[i][0] = kAlive;
    n.npcx[i][0] = n.npcgox[i][0] = s.cursor.cursorx;
    n.npcy[i][0] = n.npcgoy[i][0] = s.cursor.cursory;
    n.npcface[i][0] = facing;
    return true;
}

void placeStart(State& s) {
    s.map.startx = s.cursor.cursorx;
    s.map.starty = s.cursor.cursory;
    s.selves.selfx[0][0] = s.cursor.cursorx;
    s.selves.selfy[0][0] = s.cursor.cursory;
    s.selves.selfcarry[0][0] = 0;
}

}  // namespace

bool editTileKey(State& s, int KeyCode, int Shift) {
    // The cursor is used as an index as it stands, so it must already lie on the map.
    int& tile = s.map.tiles[s.cursor.cursorx][s.cursor.cursory];
    switch (KeyCode) {
        case keys::kDigit1:
            tile = kFloor;
            return true;
        case keys::kDigit2:
            tile = kWall;
            return true;
        case keys::kDigit3:
        case keys::kDigit4:
        case keys::kDigit5:
        case keys::kDigit6:
            // Relies on the facings being consecutive in the order up, down, left, right: key 5
            // gives kUp + 2, which is left. The result is dropped, so the key counts as handled
            // even when the table is full.
            placeCharacter(s, KeyCode - keys::kDigit3 + kUp);
            return true;
        case keys::kDigit7:
            placeStart(s);
            return true;
        case keys::kDigit8:
            tile = (Shift & platform::ShiftKey) ? kOpenDoor : kClosedDoor;
            return true;
        case keys::kDigit9:
            tile = kComputer;
            return true;
        case keys::kDigit0:
            tile = kSwitch;
            return true;
        default:
            return false;
    }
}

bool insertcolumn(State& s) {
    MapGrid& m = s.map;
    if (m.mapw >= kMapLimit) return false;
    ++m.mapw;
    NpcTimelines& n = s.npcs;
    for (int i = 1; i <= n.npccount; ++i) {
        // All ticks are shifted, not just the current one, so that a character's whole timeline
        // stays in line with the moved tiles.
        for (int t = 0; t <= kLastTick; ++t) {
            ++n.npcx[i][t];
            ++n.npcgox[i][t];
        }
    }
    ++m.startx;
    // Runs from right to left so that each column is read before it is overwritten; the other way
    // round, column 1 would be copied across the whole map.
    for (int x = m.mapw; x >= 2; --x) {
        for (int y = 1; y <= m.maph; ++y) {
            m.tiles[x][y] = m.tiles[x - 1][y];
            m.roomname[x][y] = m.roomname[x - 1][y];
        }
    }
    for (int y = 1; y <= m.maph; ++y) {
        m.tiles[1][y] = kFloor;
        m.roomname[1][y].clear();
    }
    SwitchLinks& l = s.links;
    for (int i = 1; i <= l.linkcount; ++i) {
        ++l.switchx[i];
        ++l.doorx[i];
    }
    return true;
}

bool insertrow(State& s) {
    MapGrid& m = s.map;
    if (m.maph >= kMapLimit) return false;
    ++m.maph;
    NpcTimelines& n = s.npcs;
    for (int i = 1; i <= n.npccount; ++i) {
        for (int t = 0; t <= kLastTick; ++t) {
            ++n.npcy[i][t];
            ++n.npcgoy[i][t];
        }
    }
    ++m.starty;
    // Runs from the bottom up for the same reason: row 1 would otherwise end up in every row.
    for (int y = m.maph; y >= 2; --y) {
        for (int x = 1; x <= m.mapw; ++x) {
            m.tiles[x][y] = m.tiles[x][y - 1];
            m.roomname[x][y] = m.roomname[x][y - 1];
        }
    }
    for (int x = 1; x <= m.mapw; ++x) {
        m.tiles[x][1] = kFloor;
        m.roomname[x][1].clear();
    }
    SwitchLinks& l = s.links;
    for (int i = 1; i <= l.linkcount; ++i) {
        ++l.switchy[i];
        ++l.doory[i];
    }
    return true;
}

}  // namespace velloq
