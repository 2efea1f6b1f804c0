// The seeds of the map and saved-game fuzz targets. Beside a mission of a
// shipped map in progress, which is large, they hold the smallest files each
// reader accepts, so that a bounded run spends its inputs across the whole
// format and on playing what it read, not on reading a megabyte each time.
#pragma once

#include <optional>
#include <string>

namespace velloq::test {

// Writes into `folder`, which holds the two shipped maps:
//   map_tiny          the smallest map: one tile, no characters, no links
//   map_small         a few rooms with every tile kind, a guard and a linked door
//   save_small        a mission of map_small just begun, LF line ends: a saved
//                     game holds every table whole, so none is much smaller
//   save_in_progress  a mission of map2 two steps and a jump in
// Each is read back through the game's own loading first. Returns why a seed
// could not be made, or nothing.
std::optional<std::string> writeFuzzSeeds(const std::string& folder);

}  // namespace velloq::test
