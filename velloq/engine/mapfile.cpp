/*
 * Converts the map, characters, switch links and event slots of a State to lines of text and back.
 * Each write function puts out its values in the exact order its read partner takes them, so the
 * two must change together or later lines are read as the wrong values. Sizes and counts come
 * ahead of the blocks they govern. Reading fills the given state as it goes, so a FileFormatError
 * leaves it partly overwritten; Game passes a scratch state for that reason.
 */
#include "velloq/engine/mapfile.h"

#include <climits>

namespace velloq {

void readGrid(LineReader& in, MapGrid& m) {
    // The size must already stand in m, as it alone says how many lines belong to the grid. A map
    // 2 wide and 3 high takes (1,1), (1,2), (1,3), then (2,1) and so on, twelve lines in all.
    for (int x = 1; x <= m.mapw; ++x) {
        for (int y = 1; y <= m.maph; ++y) {
            m.tiles[x][y] = in.number(kFloor, kSwitch, "tile code");
            m.roomname[x][y] = in.text();
        }
    }
}

void writeGrid(const MapGrid& m, platform::TextFileWriter& out) {
    for (int x = 1; x <= m.mapw; ++x) {
        for (int y = 1; y <= m.maph; ++y) {
            writeTableNumber(out, m.tiles[x][y]);
            out.line(m.roomname[x][y]);
        }
    }
}

void readCharacter(LineReader& in, NpcTimelines& n, int i) {
    for (int t = 0; t <= kLastTick; ++t) {
        const int state = in.number(kNoNpc, kJustFired, "character state");
        // 3 is the one code between the others that no character state uses.
        if (state == 3)
            throw FileFormatError("line " + std::to_string(in.lineNumber()) +
                                  ": character state 3 does not exist");
        n.npcstate[i][t] = state;
        // Positions are held to kMapLimit, not to this map's own size, and 0 passes although tiles
        // count from 1.
        n.npcx[i][t] = in.number(0, kMapLimit, "character column");
        n.npcy[i][t] = in.number(0, kMapLimit, "character row");
        n.npcgox[i][t] = in.number(0, kMapLimit, "destination column");
        n.npcgoy[i][t] = in.number(0, kMapLimit, "destination row");
        n.npcface[i][t] = in.number(0, kRight, "facing");
    }
    n.npcname[i] = in.text();
}

void writeCharacter(const NpcTimelines& n, int i, platform::TextFileWriter& out) {
    for (int t = 0; t <= kLastTick; ++t) {
        writeTableNumber(out, n.npcstate[i][t]);
        writeTableNumber(out, n.npcx[i][t]);
        writeTableNumber(out, n.npcy[i][t]);
        writeTableNumber(out, n.npcgox[i][t]);
        writeTableNumber(out, n.npcgoy[i][t]);
        writeTableNumber(out, n.npcface[i][t]);
    }
    out.line(n.npcname[i]);
}

void readMap(LineReader& in, State& into) {
    MapGrid& m = into.map;
    in.text();  // the first line carries nothing
    // Held back in locals because the size they must fit comes after them: start column 12 on a
    // map 10 wide is refused before startx changes.
    const int startx = in.number(1, kMapLimit, "start column");
    const int starty = in.number(1, kMapLimit, "start row");
    m.mapw = in.number(1, kMapLimit, "map width");
    m.maph = in.number(1, kMapLimit, "map height");
    if (startx > m.mapw || starty > m.maph)
        throw FileFormatError("line 3: the start tile lies outside the map");
    m.startx = startx;
    m.starty = starty;
    readGrid(in, m);

    NpcTimelines& n = into.npcs;
    n.npccount = in.number(0, kLastNpc, "character count");
    for (int i = 1; i <= n.npccount; ++i) readCharacter(in, n, i);

    SwitchLinks& l = into.links;
    l.linkcount = in.number(0, kLastLink, "link count");
    for (int k = 1; k <= l.linkcount; ++k) {
        l.switchx[k] = in.number(0, kMapLimit, "switch column");
        l.switchy[k] = in.number(0, kMapLimit, "switch row");
        l.doorx[k] = in.number(0, kMapLimit, "door column");
        l.doory[k] = in.number(0, kMapLimit, "door row");
    }

    // The slots have no count, so a file that ends early here is refused even though a mission
    // start then resets them.
    for (int i = 1; i <= kLastEvent; ++i) {
        into.events.evflag[i] = in.number(INT_MIN, INT_MAX, "event value");
        into.events.evtext[i] = in.text();
    }
}

void writeMap(const State& from, platform::TextFileWriter& out) {
    const MapGrid& m = from.map;
    // Stands for the line readMap skips; without it the start column would be skipped instead.
    out.line("");
    writeNumber(out, m.startx);
    writeNumber(out, m.starty);
    writeNumber(out, m.mapw);
    writeNumber(out, m.maph);
    writeGrid(m, out);
    const NpcTimelines& n = from.npcs;
    writeNumber(out, n.npccount);
    for (int i = 1; i <= n.npccount; ++i) writeCharacter(n, i, out);
    const SwitchLinks& l = from.links;
    writeNumber(out, l.linkcount);
    for (int k = 1; k <= l.linkcount; ++k) {
        writeTableNumber(out, l.switchx[k]);
        writeTableNumber(out, l.switchy[k]);
        writeTableNumber(out, l.doorx[k]);
        writeTableNumber(out, l.doory[k]);
    }
    for (int i = 1; i <= kLastEvent; ++i) {
        writeTableNumber(out, from.events.evflag[i]);
        out.line(from.events.evtext[i]);
    }
}

}  // namespace velloq
