// Turvane's thirteen sound slots and their fixed roles: five looping slots
// for the cursor tile and its neighbours, the phrase slot, the event slot and
// five shot slots taken in turn.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/sound_slots.h"

namespace turvane {

inline constexpr int kSoundSlotCount = 13;

namespace slots {
inline constexpr int kCursorTile = 0;  // terrainslots 0..4: the cursor tile,
inline constexpr int kWestTile = 1;    // its west, east, north and south
inline constexpr int kEastTile = 2;    // neighbours
inline constexpr int kNorthTile = 3;
inline constexpr int kSouthTile = 4;
inline constexpr int kPhrase = 5;  // phraseslot
inline constexpr int kGameEnd = 6;
inline constexpr int kEvent = 7;  // eventslot
inline constexpr int kFirstShot = 8;
inline constexpr int kLastShot = 12;
}  // namespace slots

// The pan and volume each slot takes whenever setsound loads it.
std::vector<common::SlotLevels> turvaneSlotLevels();

// Path of a file of the sounds folder under the program folder.
std::string soundPath(const std::string& programFolder, const std::string& file);

// Loads the five terrain sounds into slots 0..4 at start-up, recording no
// file and setting no level. Returns the path of the first file that failed
// to load, or nothing when all five loaded.
std::optional<std::string> LoadWave(common::SoundSlots& soundslots,
                                    const std::string& programFolder);

}  // namespace turvane
