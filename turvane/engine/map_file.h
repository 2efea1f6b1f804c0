// Map files map1.txt..map4.txt: width, height, path start, base, then a tile
// code and a path direction for every tile, column by column. A file is read
// whole and checked before it may replace anything in the running game.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "turvane/engine/game_state.h"

namespace turvane {

struct MapData {
    int width = 0, height = 0;
    int startx = 0, starty = 0;
    int endx = 0, endy = 0;
    Grid<int> tiles;  // cells 1..width by 1..height
    Grid<int> dirs;
};

// A map that passed every check, or why the text was refused.
struct MapRead {
    std::optional<MapData> map;
    std::string error;
};

// Reads the values as they stand, without checking more than that they are
// whole numbers, that the size fits the grids and that none is missing.
MapRead readMapValues(std::string_view text);

// Values end at a comma, a blank or a line end; empty fields are skipped.
// Refused: fewer values than the size asks for, a value that is not a whole
// number, a size outside 3..21, an end outside the map, a tile code or
// direction outside its set, a direction leading off the map, or a path that
// does not lead from its start to the base.
MapRead readMapText(std::string_view text);
MapRead readMapFile(const std::string& path);

// The map file's part of a new game: size, path ends, its tiles and
// directions, and nomaploaded cleared. The caller redraws the map view.
void loadmap(MapState& map, const MapData& data);

// "map3.txt", in `folder` when one is given (else the current folder).
std::string mapFileName(int mapnumber, const std::string& folder = "");

}  // namespace turvane
