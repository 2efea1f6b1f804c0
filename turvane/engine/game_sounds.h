// The sounds the running game plays on its fixed slots (terrain, tower,
// monster, shot and event sounds) and the phrase queue it speaks through.
// Paths are built once, so the tick compares and loads without building text.
#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "common/phrase_queue.h"
#include "common/sound_slots.h"
#include "turvane/engine/game_state.h"

namespace turvane {

class GameSounds {
  public:
    // Told once per file that could not be loaded into a slot; the sound is
    // then skipped and the game goes on without it.
    using LoadFailure = std::function<void(const std::string& path, const std::string& error)>;

    GameSounds(common::SoundSlots& soundslots, common::PhraseQueue& phrases);

    common::SoundSlots& slots() { return soundslots_; }
    common::PhraseQueue& phrases() { return phrases_; }

    // Full path of a file of the sounds folder.
    std::string path(std::string_view file) const { return phrases_.soundPath(file); }

    // The sound of a terrain code, of a tower standing on the cursor tile, of
    // a monster kind walking and of a tower type's shot; an empty path for a
    // code outside its set.
    const std::string& terrainSound(int tileCode) const;
    const std::string& towerSound(int towerType) const;
    const std::string& monsterSound(int monsterKind) const;
    const std::string& shotSound(int towerType) const;

    // setsound that skips a file which cannot be loaded: the slot keeps what
    // it held and false is returned. An empty path loads nothing (false).
    bool setsound(int slot, const std::string& path);
    // Loads `path` unless the slot already holds it; true when the slot holds
    // it afterwards.
    bool ensure(int slot, const std::string& path);
    // Loads a sound of the sounds folder into a slot and plays it once.
    void playEvent(int slot, std::string_view file);

    void setLoadFailureHandler(LoadFailure handler) { onLoadFailure_ = std::move(handler); }

  private:
    common::SoundSlots& soundslots_;
    common::PhraseQueue& phrases_;
    std::array<std::string, 5> terrain_;    // by tile code 0..4
    std::array<std::string, 7> towers_;     // by tower type 1..6
    std::array<std::string, 10> monsters_;  // by monster kind 1..9
    std::array<std::string, 7> shots_;      // by tower type 1..6
    std::string none_;
    LoadFailure onLoadFailure_;
    std::set<std::string> reportedFailures_;
};

}  // namespace turvane
