// Saved games: the whole state of a mission in progress (every self's and
// character slot's timeline, the counters, the grid, the event slots and the
// current tick's messages), one value a line, under a name the player types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/textfile.h"
#include "velloq/engine/filelines.h"
#include "velloq/engine/state.h"

namespace velloq {

// Files of this older version have no mission line: they are all mission 1.
inline constexpr const char* kOldVersion = "0.5b";

// The mission a saved game belongs to, from its first two lines (the version
// and the mission line); throws FileFormatError when it names no mission.
int saveMission(const std::string& version, const std::string& missionLine);

// Reads a whole saved game from its first line into `into`, replacing every
// table and counter it holds; the map file of the mission must have been read
// into `into` before. Throws FileFormatError at the first bad line.
void readSave(LineReader& in, State& into);

void writeSave(const State& from, platform::TextFileWriter& out);

// Why a typed name cannot name a saved game, or nothing when it can.
std::optional<std::string> saveNameRefusal(std::string_view name);

}  // namespace velloq
