/*
 * Builds the level table for the sound slots and loads the terrain sounds from the sounds folder.
 * Slots the table doesn't name keep a default-constructed entry.
 */
#include "turvane/engine/sound_roles.h"

#include <array>

namespace turvane {

std::vector<common::SlotLevels> turvaneSlotLevels() {
    std::vector<common::SlotLevels> levels(kSoundSlotCount);
    levels[slots::kCursorTile] = {0, -1000};
    levels[slots::kWestTile] = {-7000, -2700};
    levels[slots::kEastTile] = {7000, -2700};
    levels[slots::kNorthTile] = {0, -2700};
    levels[slots::kSouthTile] = {0, -2700};
    // No pan value at all, unlike the cursor tile's explicit 0.
    levels[slots::kEvent] = {std::nullopt, -3000};
    return levels;
}

std::string soundPath(const std::string& programFolder, const std::string& file) {
    return programFolder + "/sounds/" + file;
}

std::optional<std::string> LoadWave(common::SoundSlots& soundslots,
                                    const std::string& programFolder) {
    static constexpr std::array<const char*, 5> kTerrainFiles = {
        "land1.wav", "land2.wav", "path.wav", "water.wav", "blank.wav"};
    // The array index is the slot number, so file order matters. The first SoundError ends the
    // loop with earlier slots already loaded; other exceptions pass through.
    for (int slot = 0; slot < static_cast<int>(kTerrainFiles.size()); ++slot) {
        const std::string path = soundPath(programFolder, kTerrainFiles[slot]);
        try {
            soundslots.load(slot, path);
        } catch (const platform::SoundError&) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace turvane
