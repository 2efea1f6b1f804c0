// The mission map file: start tile, size, the grid with room names, every
// character's 1000-tick timeline, the switch-door links and the 20 event
// slots, one value a line.
#pragma once

#include "platform/core/textfile.h"
#include "velloq/engine/filelines.h"
#include "velloq/engine/state.h"

namespace velloq {

// Reads a whole map file into `into` as the file holds it (event slots
// included); throws FileFormatError at the first line that is missing or out
// of range. Tiles, characters and links beyond the file's counts stay as they
// were.
void readMap(LineReader& in, State& into);

void writeMap(const State& from, platform::TextFileWriter& out);

// The blocks that saved games share with map files: the grid of the map's
// size (a tile code and a room name per tile, columns outer), and one
// character's 1000 ticks followed by its name.
void readGrid(LineReader& in, MapGrid& m);
void writeGrid(const MapGrid& m, platform::TextFileWriter& out);
void readCharacter(LineReader& in, NpcTimelines& n, int i);
void writeCharacter(const NpcTimelines& n, int i, platform::TextFileWriter& out);

}  // namespace velloq
