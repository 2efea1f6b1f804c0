// A program's fixed table of sound slots: each slot owns the buffer last
// loaded into it and remembers the file it came from, so producers can skip
// reloading a sound that is already in place. The table's size is the
// program's; Turvane also gives some slots a fixed pan and volume on load.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/sound.h"

namespace common {

// Pan and volume a slot takes after every setsound; an empty value leaves the
// new buffer's own setting (0).
struct SlotLevels {
    std::optional<int> pan;
    std::optional<int> volume;
};

class SoundSlots {
  public:
    // `fixedLevels` may be shorter than the table; missing slots get none.
    SoundSlots(platform::SoundDevice& device, int slotCount,
               std::vector<SlotLevels> fixedLevels = {});

    int size() const { return static_cast<int>(buffers_.size()); }

    // Loads `file` into `slot` as a fresh, stopped buffer, records the file and
    // applies the slot's fixed levels. An empty file changes nothing. A file
    // that cannot be loaded throws platform::SoundError and leaves the slot and
    // its recorded file as they were; a slot outside the table throws
    // std::out_of_range.
    void setsound(int slot, const std::string& file);
    // The same load without recording the file or setting any level (the
    // start-up terrain sounds go in this way).
    void load(int slot, const std::string& file);

    // Volume (hundredths of a dB, 0..-10000) and pan (-10000..10000), rounded
    // half to even; a slot that holds no buffer is left alone.
    void setvol(int slot, double volume);
    void setpan(int slot, double pan);

    // Empties a slot: its buffer is released, which silences it, and its
    // recorded file is forgotten (Ombrisa's answer to a file it cannot load).
    void release(int slot);

    void play(int slot, bool loop);  // nothing for an empty slot
    void stop(int slot);             // nothing for an empty slot

    const std::string& soundfiles(int slot) const;
    platform::SoundBuffer* soundbuffers(int slot) const;  // nullptr while empty

  private:
    void checkSlot(int slot) const;

    platform::SoundDevice& device_;
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers_;
    std::vector<std::string> files_;
    std::vector<SlotLevels> fixedLevels_;
};

}  // namespace common
