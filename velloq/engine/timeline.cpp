// The timeline store's shared operations: who stands where at the current
// tick, the message list, the end of a mission, and the start values.
#include "velloq/engine/game.h"

namespace velloq {

// Sets only the fields named here; the rest of the timelines, the room names and the links stay as
// they are. The grid is walled at columns 1 and 12 and rows 1 and 20, leaving a floor of 10 by 18.
void setStartValues(State& s) {
    s.flow = MissionFlow{};
    MapGrid& m = s.map;
    m.mapw = 12;
    m.maph = 20;
    for (int x = 1; x <= m.mapw; ++x) {
        for (int y = 1; y <= m.maph; ++y) {
            const bool border = x == 1 || x == m.mapw || y == 1 || y == m.maph;
            m.tiles[x][y] = border ? kWall : kFloor;
        }
    }
    s.clock = Clock{};
    s.selves.selfcount = 0;
    s.selves.selfx[0][0] = 0;
    s.selves.selfy[0][0] = 0;
    s.selves.selfcarry[0][0] = 0;
    s.selves.selfstamp[0][0] = 0;
    for (int i = 1; i <= kLastEvent; ++i) {
        s.events.evflag[i] = -1;
        s.events.evtext[i].clear();
    }
    // The start position is not set here, so in a newly made State the cursor lands on 0, 0.
    s.cursor.cursorx = m.startx;
    s.cursor.cursory = m.starty;
}

Game::Game(std::string folder, Seams seams)
    : folder_(std::move(folder)), seams_(std::move(seams)), state_(std::make_unique<State>()) {
    setStartValues(*state_);
}

// Returns the lowest-numbered self on the tile at the current tick, or -1. The current self is
// included, because the loop runs up to selfcount itself.
int Game::occupied(int tempa, int tempb) const {
    const State& s = *state_;
    const int t = s.clock.tick;
    for (int i = 0; i <= s.selves.selfcount; ++i) {
        // An absent self can still have coordinates in the tables, so its action must be tested as
        // well as its place.
        if (s.selves.selfact[t][i] != kAbsent && s.selves.selfx[t][i] == tempa &&
            s.selves.selfy[t][i] == tempb)
            return i;
    }
    return -1;
}

// Works like occupied, but matches the exact room name of the tile each present self stands on.
int Game::occupied2(std::string_view tempm) const {
    const State& s = *state_;
    const int t = s.clock.tick;
    for (int i = 0; i <= s.selves.selfcount; ++i) {
        if (s.selves.selfact[t][i] == kAbsent) continue;
        // Positions come from checked files or from steps kept on the map.
        if (s.map.roomname[s.selves.selfx[t][i]][s.selves.selfy[t][i]] == tempm) return i;
    }
    return -1;
}

void Game::addmessage(std::string tempm) {
    state_->list1.rows.push_back(std::move(tempm));
}

// Only the mission and menu position change; the timelines, map, messages and haltcheck stay until
// something else resets them.
void Game::gameover() {
    state_->flow.mission = 0;
    state_->flow.menustate = 1;
    state_->flow.menuitem = 0;
}

// With no handler set the text is dropped silently, so callers need no test of their own.
void Game::sayit(const std::string& text) {
    if (seams_.sayit) seams_.sayit(text);
}

void Game::drawscreen() {
    if (seams_.drawscreen) seams_.drawscreen();
}

// Columns 1 to 26 get one letter and 27 to 40 a doubled one: (3, 5) gives "C-5" and (28, 4) gives
// "B B-4".
std::string returncoords(int tempa, int tempb) {
    std::string prefix;
    if (tempa >= 1 && tempa <= 26) {
        prefix = std::string(1, static_cast<char>('A' + tempa - 1)) + "-";
    } else if (tempa >= 27 && tempa <= 40) {
        const char letter = static_cast<char>('A' + tempa - 27);
        prefix = std::string(1, letter) + " " + std::string(1, letter) + "-";
    }
    return prefix + std::to_string(tempb);
}

}  // namespace velloq
