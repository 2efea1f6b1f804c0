// The map as a text picture for the player to read at leisure: output.txt in
// the program folder holds one line per inner row of the map, a letter per
// tile (towers by their letter), and a legend; the backquote key rewrites it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "turvane/shell/key_services.h"

namespace turvane {

inline constexpr const char* kMapDumpFile = "output.txt";

// The file's lines, without their line ends.
std::vector<std::string> mapDumpLines(const GameState& state);

// Writes the whole file at `path` through a temporary file; the reason when
// it could not be written.
std::optional<std::string> writeMapDump(const GameState& state, const std::string& path);

// The backquote key: writes the file and acknowledges it, or tells that it
// could not be written; play goes on either way. Always ends the press.
KeyFlow mapDumpKey(KeyServices& services, int KeyCode);

}  // namespace turvane
