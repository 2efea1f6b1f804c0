/*
 * Turns the game state into painter calls, tile by tile and column by column, with the monsters
 * last so that they lie on top. Within a tile the order is ground, cursor outline, path arrow,
 * towers, and later boxes cover earlier ones. The current colour and font size are members that
 * carry over between tiles and redraws, so reordering the steps can change what later tiles look
 * like.
 */
#include "turvane/engine/visual_map.h"

#include <algorithm>
#include <array>
#include <optional>

namespace turvane {
namespace {

constexpr std::array<Rgb, 5> kTileColours = {colours::kBlack, colours::kGreen, colours::kRed,
                                             colours::kBlue, colours::kDarkGrey};
// Indexed by tower type; 0 unused.
constexpr std::array<Rgb, 7> kTowerColours = {
    colours::kBlack,    Rgb{255, 255, 255}, Rgb{155, 255, 255}, Rgb{255, 155, 255},
    Rgb{255, 255, 155}, Rgb{155, 155, 255}, Rgb{255, 155, 155}};
constexpr std::array<std::string_view, 7> kTowerLetters = {"", "R", "C", "S", "M", "F", "V"};
// Indexed by path direction; 0 draws no arrow.
constexpr std::array<std::string_view, 5> kArrows = {"", "^", "v", "<", ">"};

// Empty for a code outside the table, which tells drawTile to keep the current colour.
std::optional<Rgb> tileColour(int code) {
    if (code < 0 || code >= static_cast<int>(kTileColours.size())) return std::nullopt;
    return kTileColours[code];
}

bool isTowerType(int type) {
    return type >= towers::kRifle && type <= towers::kRelativity;
}

}  // namespace

void MapView::drawscreen(GameState& state, MapPainter& painter, double width, double height) {
    MapState& map = state.map;
    // Also keeps the division below from running with a width of zero.
    if (map.mapwidth == 0) return;
    // Tile size comes from the full map size, while the loops below are capped at the grid limit,
    // so an oversized map is drawn only in part.
    map.tilewidth = width / map.mapwidth;
    map.tileheight = height / map.mapheight;
    tw_ = map.tilewidth;
    th_ = map.tileheight;
    // The grids end at 21; a larger size can only come from a damaged file.
    const int columns = std::min(map.mapwidth, kMaxMapSize);
    const int rows = std::min(map.mapheight, kMaxMapSize);
    for (int x = 1; x <= columns; ++x) {
        for (int y = 1; y <= rows; ++y) drawTile(state, painter, x, y);
    }
    drawMonsters(state, painter);
}

void MapView::drawTile(const GameState& state, MapPainter& painter, int x, int y) {
    const double left = (x - 1) * tw_;
    const double top = (y - 1) * th_;
    // For an unknown code the colour left by the previous drawing stays, for instance black after
    // a path arrow.
    if (auto colour = tileColour(state.map.tilemap(x, y))) colour_ = *colour;
    painter.fillRect(left, top, left + tw_, top + th_, colour_);

    if (x == state.cursor.cursorx && y == state.cursor.cursory) {
        painter.outlineRect(left, top, left + tw_ - 1, top + th_ - 1, colours::kYellow, 3);
    }

    const int dir = state.map.pathdir(x, y);
    if (dir != dirs::kNone) {
        colour_ = colours::kBlack;
        // Set even when the direction has no arrow in the table, so the size still changes for
        // tower letters drawn later. A tile 40 pixels high gives 30.
        fontSize_ = 0.75 * th_;
        if (dir > 0 && dir < static_cast<int>(kArrows.size())) {
            painter.text(left + 0.25 * tw_, top, fontSize_, colour_, kArrows[dir]);
        }
    }

    const int towercount = std::min(state.game.towercount, kMaxTowers);
    // Every slot is scanned for every tile; if two towers share a tile, the higher slot is painted
    // last and covers the other.
    for (int slot = 1; slot <= towercount; ++slot) {
        const Tower& tower = state.towers[slot];
        if (tower.towertype == towers::kFree || tower.towerx != x || tower.towery != y) continue;
        // A type outside the table keeps the current colour for its box and gets no letter.
        if (isTowerType(tower.towertype)) colour_ = kTowerColours[tower.towertype];
        painter.fillRect(left, top, left + tw_, top + th_, colour_);
        colour_ = colours::kBlack;
        if (isTowerType(tower.towertype)) {
            painter.text(left, top, fontSize_, colour_, kTowerLetters[tower.towertype]);
        }
    }
}

// Passes its own fixed colour and leaves the carried-over drawing settings untouched, as the const
// requires.
void MapView::drawMonsters(const GameState& state, MapPainter& painter) const {
    const int monstercount = std::min(state.game.monstercount, kMaxMonsters);
    for (int slot = 1; slot <= monstercount; ++slot) {
        const Monster& m = state.monsters[slot];
        if (!m.alive()) continue;
        const double left = (m.monsterx - 1) * tw_;
        const double top = (m.monstery - 1) * th_;
        const double p = m.monsterprogress;
        double cx = 0, cy = 0;
        switch (m.monsterdir) {
            case dirs::kNorth:
                cx = left + tw_ / 2;
                // Progress is a percentage of the tile, measured from the edge opposite the
                // direction of travel. Going north at 25 on a tile 40 pixels high, the centre is
                // 30 below the top; at 100 it reaches the top edge.
                cy = top + th_ - th_ * p / 100;
                break;
            case dirs::kSouth:
                cx = left + tw_ / 2;
                cy = top + th_ * p / 100;
                break;
            case dirs::kWest:
                cx = left + tw_ - tw_ * p / 100;
                cy = top + th_ / 2;
                break;
            case dirs::kEast:
                cx = left + tw_ * p / 100;
                cy = top + th_ / 2;
                break;
            default:
                continue;  // a monster with no direction is not drawn
        }
        // The radius follows the tile height alone, so the disc stays round when tiles are not
        // square.
        painter.disc(cx, cy, th_ / 4, colours::kMagenta);
    }
}

}  // namespace turvane
