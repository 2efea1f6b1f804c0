// makesound: a one-shot sound on a rotating pool of sound slots (2 to 16), so
// that a new sound never cuts off the last few. Nothing in the running game
// plays one; it stays with the map editor.
#pragma once

#include <string>

#include "common/sound_slots.h"

namespace velloq {

inline constexpr int kVelloqSoundSlots = 17;
inline constexpr int kFirstPoolSlot = 2;
inline constexpr int kLastPoolSlot = 16;

class OneShotSounds {
  public:
    explicit OneShotSounds(common::SoundSlots& table) : slots_(table) {}

    // Plays `tempm` once at volume `tempv` and pan `tempp` on the next pool
    // slot, loading it only when that slot holds another file. Throws
    // platform::SoundError when the file cannot be loaded.
    void makesound(const std::string& tempm, double tempv, double tempp);

    int soundslot() const { return soundslot_; }

  private:
    common::SoundSlots& slots_;
    int soundslot_ = 0;
};

}  // namespace velloq
