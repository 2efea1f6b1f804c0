/*
 * Answers the map report keys by queueing recorded phrases, each with the ticks it holds the
 * queue, between coordinates spoken by saycoords. mapReports picks one report from the key and the
 * modifiers, and the reports read the map, the towers and the cursor from the shared game state.
 * The path walk also keeps its position in the scratch part of that state. Row and column reports
 * share tileWord, and they rely on mapReports to empty the queue first, while the other reports
 * interrupt speech themselves.
 */
#include "turvane/shell/map_reports.h"

#include <algorithm>
#include <string_view>

#include "turvane/shell/explore_speech.h"

namespace turvane {
namespace {

// An empty file stands for nothing to say; queue() drops such a phrase.
struct Phrase {
    std::string_view file;
    int ticks = 0;
};

// The path's first direction and its turns; a turn north or south holds the
// queue a tick longer. Direction 0, or any value beyond 4, says nothing.
Phrase directionPhrase(int dir, bool turn) {
    switch (dir) {
        case dirs::kNorth:
            return {"pathnorth.wav", turn ? 13 : 12};
        case dirs::kSouth:
            return {"pathsouth.wav", turn ? 13 : 12};
        case dirs::kWest:
            return {"pathwest.wav", 12};
        case dirs::kEast:
            return {"patheast.wav", 12};
        default:
            return {};
    }
}

void queue(KeyServices& services, Phrase phrase) {
    if (!phrase.file.empty()) services.phrases().say(phrase.file, phrase.ticks);
}

// A walk that left the grids reads no direction there.
int directionAt(const MapState& map, double x, double y) {
    // The walk's position is held as floating point, so it is cut to whole tile numbers before the
    // lookup.
    return map.pathdir.valueOr(static_cast<int>(x), static_cast<int>(y), dirs::kNone);
}

// Tower slots count from 1. The cap keeps loops inside the tower table even if towercount is
// larger than kMaxTowers.
int lastTowerSlot(const GameState& state) {
    return std::min(state.game.towercount, kMaxTowers);
}

// The word for one tile of a row or column: every tower standing there by
// its name, in slot order, else the kind of ground. Edge says nothing.
void tileWord(KeyServices& services, int x, int y) {
    const GameState& state = services.state;
    bool towerNamed = false;
    for (int slot = 1; slot <= lastTowerSlot(state); ++slot) {
        const Tower& tower = state.towers[slot];
        if (tower.towerx != x || tower.towery != y) continue;
        const std::string_view name = towerName(tower.towertype);
        // A tower without a name does not count as named, so the ground under it is still spoken.
        if (name.empty()) continue;
        services.phrases().say(name, 12);
        towerNamed = true;
    }
    if (towerNamed) return;
    switch (state.map.tilemap.valueOr(x, y, tiles::kEdge)) {
        case tiles::kLand:
        case tiles::kGrass:
            services.phrases().say("quickland.wav", 8);
            break;
        case tiles::kPath:
            services.phrases().say("quickpath.wav", 8);
            break;
        case tiles::kWater:
            services.phrases().say("quickwater.wav", 8);
            break;
        default:
            break;
    }
}

}  // namespace

// Speaks one sentence in a fixed order: the entry phrase, the start tile, the end phrase, the end
// tile, and the closing phrase about the base.
void pathEnds(KeyServices& services) {
    const MapState& map = services.state.map;
    services.phrases().interrupt();
    services.phrases().say("monstersenterat.wav", 16);
    saycoords(services, map.pathstartx, map.pathstarty);
    services.phrases().say("andpathendsat.wav", 16);
    saycoords(services, map.pathendx, map.pathendy);
    services.phrases().say("baseislocated.wav", 16);
}

void pathWalk(KeyServices& services) {
    GameState& state = services.state;
    const MapState& map = state.map;
    Scratch& scratch = state.scratch;
    services.phrases().interrupt();
    services.phrases().say("pathbegins.wav", 16);
    saycoords(services, map.pathstartx, map.pathstarty);
    const int first = directionAt(map, map.pathstartx, map.pathstarty);
    queue(services, directionPhrase(first, false));

    // scratchvalue holds the direction of the tile last visited, and a turn is found by comparing
    // against it. It starts with the direction already spoken, so the first tile is not reported
    // as a turn.
    scratch.scratchvalue = first;
    scratch.walkx = map.pathstartx;
    scratch.walky = map.pathstarty;
    // A path that reaches the base visits no tile twice.
    const int stepLimit = std::max(map.mapwidth, 0) * std::max(map.mapheight, 0);
    // A map of 20 by 15 tiles allows 300 steps. A zero or negative size gives a limit of 0, and
    // the walk is skipped.
    for (int step = 0; step < stepLimit; ++step) {
        if (scratch.walkx == map.pathendx && scratch.walky == map.pathendy) break;
        const int dir = directionAt(map, scratch.walkx, scratch.walky);
        scratch.walkx += dirs::dx(dir);
        scratch.walky += dirs::dy(dir);
        const int reached = directionAt(map, scratch.walkx, scratch.walky);
        // The direction is read on the tile just entered, so the coordinates name the corner
        // itself. Going east from (2, 5) with north first read at (6, 5), the walk says 6, 5 and
        // then the north phrase for 13 ticks.
        if (reached != scratch.scratchvalue) {
            saycoords(services, static_cast<int>(scratch.walkx), static_cast<int>(scratch.walky));
            queue(services, directionPhrase(reached, true));
        }
        scratch.scratchvalue = reached;
    }
    saycoords(services, map.pathendx, map.pathendy);
    services.phrases().say("pathends.wav", 12);
}

void towerTiles(KeyServices& services) {
    const GameState& state = services.state;
    services.phrases().interrupt();
    services.phrases().say("towersat.wav", 16);
    const int last = lastTowerSlot(state);
    // The last slot is left out here so that "and" can go before it. With towers in slots 1 to 3,
    // the order is first, second, "and", third; free slots are passed over.
    for (int slot = 1; slot <= last - 1; ++slot) {
        const Tower& tower = state.towers[slot];
        if (tower.towertype != towers::kFree) saycoords(services, tower.towerx, tower.towery);
    }
    if (last >= 1 && state.towers[last].towertype != towers::kFree) {
        services.phrases().say("and.wav", 5);
        saycoords(services, state.towers[last].towerx, state.towers[last].towery);
    }
}

void rowReport(KeyServices& services) {
    const GameState& state = services.state;
    const int width = state.map.mapwidth;
    const int y = state.cursor.cursory;
    services.phrases().say("from.wav", 8);
    services.phrases().letHeadStart();
    saycoords(services, 2, y);
    services.phrases().say("acrossto.wav", 12);
    saycoords(services, width - 1, y);
    services.phrases().say("thereis.wav", 12);
    // Only the inner tiles are read. On a map 10 wide, x runs from 2 to 9, and "and" comes before
    // tile 9.
    for (int x = 2; x <= width - 1; ++x) {
        if (x == width - 1) services.phrases().say("and.wav", 6);
        tileWord(services, x, y);
    }
}

// From the bottom up, so the spoken rows rise from 1.
void columnReport(KeyServices& services) {
    const GameState& state = services.state;
    const int height = state.map.mapheight;
    const int x = state.cursor.cursorx;
    services.phrases().say("from.wav", 8);
    services.phrases().letHeadStart();
    saycoords(services, x, height - 1);
    services.phrases().say("upto.wav", 10);
    saycoords(services, x, 2);
    services.phrases().say("thereis.wav", 12);
    // With a height of 10, y runs from 9 down to 2, and "and" comes before row 2, the last one
    // spoken.
    for (int y = height - 1; y >= 2; --y) {
        if (y == 2) services.phrases().say("and.wav", 6);
        tileWord(services, x, y);
    }
}

KeyFlow mapReports(KeyServices& services, int KeyCode, int Shift) {
    if (KeyCode == keys::kE && Shift == 0) {
        pathEnds(services);
        return KeyFlow::EndPress;
    }
    if (KeyCode == keys::kE && Shift == 1) {
        pathWalk(services);
        return KeyFlow::EndPress;
    }
    // Unlike E, which needs a Shift value of exactly 0 or 1, R reports with any modifiers held.
    if (KeyCode == keys::kR) {
        towerTiles(services);
        return KeyFlow::EndPress;
    }
    if (KeyCode == keys::kDigit1) {
        // The queue is emptied whatever the modifiers; with Ctrl or Alt held
        // nothing more is said.
        services.phrases().clear();
        if (Shift == 0) rowReport(services);
        if (Shift == 1) columnReport(services);
        return KeyFlow::EndPress;
    }
    return KeyFlow::Continue;
}

}  // namespace turvane
