/*
 * Translates terrain, tower, monster and shot codes into sound file paths and loads sounds into
 * the shared slots. The constructor builds the four path tables once, so later lookups only index
 * them. Loading goes through setsound, which turns a sound error into false; ensure skips the load
 * when the slot already holds the file, and playEvent plays a file without looping.
 */
#include "turvane/engine/game_sounds.h"

namespace turvane {
namespace {

constexpr std::array<std::string_view, 5> kTerrainFiles = {"land1.wav", "land2.wav", "path.wav",
                                                           "water.wav", "static.wav"};
constexpr std::array<std::string_view, 7> kTowerFiles = {"",
                                                         "rifletower.wav",
                                                         "cannontower.wav",
                                                         "snipertower.wav",
                                                         "microwavetower.wav",
                                                         "frosttower.wav",
                                                         "relativitytower.wav"};
constexpr std::array<std::string_view, 10> kMonsterFiles = {
    "",          "ogre1.wav",     "boar1.wav",    "beast1.wav",
    "bugs1.wav", "centaurs1.wav", "dragons1.wav", "golems1.wav",
    "imps1.wav", "undead1.wav"};
constexpr std::array<std::string_view, 7> kShotFiles = {
    "", "rifle1.wav", "bigblast.wav", "sniper1.wav", "shock1.wav", "frost1.wav", "relativity1.wav"};

template <size_t N>
void buildPaths(const GameSounds& sounds, const std::array<std::string_view, N>& files,
                std::array<std::string, N>& paths) {
    for (size_t i = 0; i < N; ++i) {
        // An empty file name leaves its path empty, so code 0 of towers, monsters and shots has no
        // sound.
        if (!files[i].empty()) paths[i] = sounds.path(files[i]);
    }
}

template <size_t N>
const std::string& pick(const std::array<std::string, N>& paths, int code,
                        const std::string& none) {
    // A code outside the table, such as the -1 for a tile beyond the grids, gives `none`. The
    // result is a reference because verifymytile keeps its address.
    return code >= 0 && code < static_cast<int>(N) ? paths[code] : none;
}

}  // namespace

GameSounds::GameSounds(common::SoundSlots& soundslots, common::PhraseQueue& phrases)
    : soundslots_(soundslots), phrases_(phrases) {
    buildPaths(*this, kTerrainFiles, terrain_);
    buildPaths(*this, kTowerFiles, towers_);
    buildPaths(*this, kMonsterFiles, monsters_);
    buildPaths(*this, kShotFiles, shots_);
}

const std::string& GameSounds::terrainSound(int tileCode) const {
    return pick(terrain_, tileCode, none_);
}
const std::string& GameSounds::towerSound(int towerType) const {
    return pick(towers_, towerType, none_);
}
const std::string& GameSounds::monsterSound(int monsterKind) const {
    return pick(monsters_, monsterKind, none_);
}
const std::string& GameSounds::shotSound(int towerType) const {
    return pick(shots_, towerType, none_);
}

bool GameSounds::setsound(int slot, const std::string& path) {
    if (path.empty()) return false;
    try {
        soundslots_.setsound(slot, path);
    } catch (const platform::SoundError& error) {
        // A path is reported once, however often it fails. With no handler set it is not recorded,
        // so a later handler still hears of it.
        if (onLoadFailure_ && reportedFailures_.insert(path).second) {
            onLoadFailure_(path, error.what());
        }
        return false;
    }
    return true;
}

bool GameSounds::ensure(int slot, const std::string& path) {
    // An empty path never counts as ready, even when the slot is empty too.
    if (soundslots_.soundfiles(slot) == path) return !path.empty();
    return setsound(slot, path);
}

void GameSounds::playEvent(int slot, std::string_view file) {
    // Uses setsound, not ensure, so the file is loaded anew for each event; a failed load plays
    // nothing.
    if (setsound(slot, path(file))) soundslots_.play(slot, false);
}

}  // namespace turvane
