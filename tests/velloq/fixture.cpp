/*
 * Builds small test worlds by writing straight into the game's state tables, without going through
 * its map reader. The constructor turns text rows into tiles and places the first self; the other
 * methods then edit the timeline and link tables on top of that, most of them relative to the
 * current tick or self count. Nothing here makes the game resolve the tick again, so a test has to
 * trigger that itself.
 */
#include "fixture.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace velloq::test {

namespace {

struct TileKind {
    int code;
    const char* room;
};

TileKind kindOf(char symbol) {
    switch (symbol) {
        case '#':
            return {kWall, "wall"};
        case '.':
            return {kFloor, "the room"};
        case ',':
            return {kFloor, ""};
        case 'L':
            return {kFloor, "the lab"};
        case 'x':
            return {kWall, "the lab"};
        case 'o':
            return {kOpenDoor, "door"};
        case 'c':
            return {kClosedDoor, "door"};
        case 'k':
            return {kComputer, "the room"};
        case 's':
            return {kSwitch, "the room"};
        case '@':
            return {kFloor, "the room"};
        default:
            throw std::invalid_argument(std::string("no tile for ") + symbol);
    }
}

}  // namespace

World::World(const std::vector<std::string>& rows, std::string folder)
    : game_(std::make_unique<Game>(std::move(folder))) {
    game_->setSeams({[this](const std::string& text) { said.push_back(text); }, {}});
    State& st = s();
    MapGrid& m = st.map;
    m.maph = static_cast<int>(rows.size());
    m.mapw = static_cast<int>(rows.at(0).size());
    // Clears every self at every tick, so that only the entry written below for self 0 at tick 0
    // is present.
    for (auto& tick : st.selves.selfact) tick.fill(kAbsent);
    for (int y = 1; y <= m.maph; ++y) {
        for (int x = 1; x <= m.mapw; ++x) {
            // Rows count from 0 but the map from 1, so rows[0][0] lands on tile (1, 1). A row
            // shorter than the first throws here; extra characters in a longer one are ignored.
            const char symbol = rows[y - 1].at(x - 1);
            const TileKind kind = kindOf(symbol);
            m.tiles[x][y] = kind.code;
            m.roomname[x][y] = kind.room;
            if (symbol == '@') {
                m.startx = x;
                m.starty = y;
            }
        }
    }
    st.selves.selfact[0][0] = kStandStill;
    st.selves.selfx[0][0] = m.startx;
    st.selves.selfy[0][0] = m.starty;
    st.cursor = {m.startx, m.starty};
    st.flow.menustate = 0;
}

int World::addNpc(const std::string& name, int x, int y, int face, int gox, int goy, int state) {
    NpcTimelines& n = s().npcs;
    const int i = ++n.npccount;
    n.npcname[i] = name;
    // Ticks before the current one keep what they held.
    for (int t = tick(); t <= kLastTick; ++t) {
        n.npcstate[i][t] = state;
        n.npcx[i][t] = x;
        n.npcy[i][t] = y;
        n.npcgox[i][t] = gox < 0 ? x : gox;
        n.npcgoy[i][t] = goy < 0 ? y : goy;
        n.npcface[i][t] = face;
    }
    return i;
}

int World::addPastSelf(int x, int y, int from, int to, int action) {
    SelfTimelines& sv = s().selves;
    // The newcomer takes the current self's number; the current self moves up.
    const int past = sv.selfcount;
    const int current = past + 1;
    // With selfcount 0, column 0 is copied to column 1 and then overwritten, and 0 is returned.
    // The copy must come first, or the current self's timeline would be lost.
    for (int t = 0; t <= kLastTick; ++t) {
        sv.selfact[t][current] = sv.selfact[t][past];
        sv.selfx[t][current] = sv.selfx[t][past];
        sv.selfy[t][current] = sv.selfy[t][past];
        const bool present = t >= from && t <= to;
        sv.selfact[t][past] = present ? action : kAbsent;
        sv.selfx[t][past] = x;
        sv.selfy[t][past] = y;
    }
    sv.selfcount = current;
    return past;
}

void World::placeSelf(int x, int y) {
    SelfTimelines& sv = s().selves;
    sv.selfx[tick()][sv.selfcount] = x;
    sv.selfy[tick()][sv.selfcount] = y;
    sv.selfact[tick()][sv.selfcount] = kStandStill;
}

void World::addLink(int sx, int sy, int dx, int dy) {
    SwitchLinks& l = s().links;
    const int k = ++l.linkcount;
    l.switchx[k] = sx;
    l.switchy[k] = sy;
    l.doorx[k] = dx;
    l.doory[k] = dy;
}

const std::string& World::last() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string nothing;
    return said.empty() ? nothing : said.back();
}

std::string folderWithMaps(const std::string& name) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at once apart; reusing a name within one process
    // wipes the earlier folder.
    const fs::path folder =
        fs::temp_directory_path() / ("velloq_test_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* map : {"map1", "map2"})
        fs::copy_file(fs::path(VELLOQ_ASSETS) / map, folder / map);
    return folder.string();
}

}  // namespace velloq::test
