/*
 * Reads a layout line by line into the State, throwing LayoutError at the first mistake.
 * Characters and links are stored as their lines are met, while grid rows and the legend are
 * collected and joined into tiles once the text has ended. Counts continue from what the State
 * holds and a failed parse leaves it partly filled, so callers should pass a fresh one and drop it
 * on error.
 */
#include "layout.h"

#include <map>
#include <sstream>
#include <vector>

namespace velloq::layout {

namespace {

struct Legend {
    int code = 0;
    std::string room;
};

[[noreturn]] void fail(int line, const std::string& why) {
    throw LayoutError("layout line " + std::to_string(line) + ": " + why);
}

// Takes what the stream has left, without the blanks before it, so room names and kinds may hold
// several words. Blanks alone give an empty string.
std::string restOfLine(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    const size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

int facingCode(const std::string& word, int line) {
    if (word == "up") return kUp;
    if (word == "down") return kDown;
    if (word == "left") return kLeft;
    if (word == "right") return kRight;
    fail(line, "facing must be up, down, left or right");
}

void placeCharacter(State& into, std::istringstream& words, int line) {
    int x = 0, y = 0, gox = 0, goy = 0;
    std::string facing;
    if (!(words >> x >> y >> facing >> gox >> goy))
        fail(line, "character needs x y facing gox goy kind");
    NpcTimelines& n = into.npcs;
    // Slots start at 1, so the count is also the last used index; testing it before raising it
    // keeps the writes below within kLastNpc.
    if (n.npccount == kLastNpc) fail(line, "at most 20 characters");
    const int i = ++n.npccount;
    const int face = facingCode(facing, line);
    // Every tick from 0 to kLastTick gets the same position, goal and facing, so the character
    // stands still throughout its timeline.
    for (int t = 0; t <= kLastTick; ++t) {
        n.npcstate[i][t] = kAlive;
        n.npcx[i][t] = x;
        n.npcy[i][t] = y;
        n.npcgox[i][t] = gox;
        n.npcgoy[i][t] = goy;
        n.npcface[i][t] = face;
    }
    n.npcname[i] = restOfLine(words);
    if (n.npcname[i].empty()) fail(line, "character needs a kind");
}

}  // namespace

void parseLayout(const std::string& text, State& into) {
    std::istringstream lines(text);
    std::map<char, Legend> legend;
    std::vector<std::string> rows;
    MapGrid& m = into.map;
    bool inGrid = false;
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        ++line;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Tested before blank and comment lines are skipped, since a grid row may begin with # as
        // a tile symbol. Once maph rows are in, keyword lines are read again.
        if (inGrid && static_cast<int>(rows.size()) < m.maph) {
            if (static_cast<int>(raw.size()) != m.mapw) fail(line, "grid row has the wrong width");
            rows.push_back(raw);
            continue;
        }
        if (raw.empty() || raw[0] == '#') continue;
        std::istringstream words(raw);
        std::string keyword;
        words >> keyword;
        if (keyword == "size") {
            if (!(words >> m.mapw >> m.maph) || m.mapw < 1 || m.maph < 1 || m.mapw > kMapLimit ||
                m.maph > kMapLimit)
                fail(line, "size needs a width and a height of 1 to 100");
        } else if (keyword == "start") {
            if (!(words >> m.startx >> m.starty)) fail(line, "start needs x and y");
        } else if (keyword == "tile") {
            std::string symbol;
            Legend entry;
            if (!(words >> symbol >> entry.code) || symbol.size() != 1 || entry.code < kFloor ||
                entry.code > kSwitch)
                fail(line, "tile needs a character, a code 0 to 5 and a room name");
            entry.room = restOfLine(words);
            legend[symbol[0]] = entry;
        } else if (keyword == "grid") {
            if (m.mapw == 0) fail(line, "size must come before the grid");
            inGrid = true;
        } else if (keyword == "character") {
            placeCharacter(into, words, line);
        } else if (keyword == "link") {
            SwitchLinks& l = into.links;
            if (l.linkcount == kLastLink) fail(line, "at most 100 links");
            const int k = ++l.linkcount;
            if (!(words >> l.switchx[k] >> l.switchy[k] >> l.doorx[k] >> l.doory[k]))
                fail(line, "link needs switch x y and door x y");
        } else {
            fail(line, "unknown keyword " + keyword);
        }
    }
    // The legend is applied only now, so `tile` lines may also stand below the grid. Errors from
    // here on carry the number of the last line read.
    if (static_cast<int>(rows.size()) != m.maph) fail(line, "the grid has too few rows");
    for (int y = 1; y <= m.maph; ++y) {
        for (int x = 1; x <= m.mapw; ++x) {
            const auto found = legend.find(rows[y - 1][x - 1]);
            if (found == legend.end())
                fail(line, std::string("no tile for grid character ") + rows[y - 1][x - 1]);
            // The tables count from 1 with x first, while `rows` counts from 0 with the row first:
            // rows[1][2] lands in tiles[3][2].
            m.tiles[x][y] = found->second.code;
            m.roomname[x][y] = found->second.room;
        }
    }
    if (m.startx < 1 || m.startx > m.mapw || m.starty < 1 || m.starty > m.maph)
        fail(line, "the start lies outside the grid");
    for (int i = 1; i <= kLastEvent; ++i) {
        into.events.evflag[i] = -1;
        into.events.evtext[i].clear();
    }
}

}  // namespace velloq::layout
