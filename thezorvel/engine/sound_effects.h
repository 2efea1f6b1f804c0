// TheZorvel's sound effects: short WAVs played once on a table of 50 slots,
// each new sound loaded into the next slot of the pool 2..49 so that up to 48
// can overlap. Failures go to the error log and never stop the program.
#pragma once

#include <string>

#include "common/sound_slots.h"
#include "platform/api/sound.h"
#include "thezorvel/engine/error_log.h"

namespace thezorvel {

inline constexpr int kSlotCount = 50;
inline constexpr int kPoolFirst = 2;
inline constexpr int kNextSlot = -1;  // makesound's bufferindex for the next pool slot
inline constexpr int kDeviceReady = 8;

class SoundEffects {
  public:
    SoundEffects(platform::SoundDevice& device, std::string programFolder, ErrorLog& log);

    // Loads and plays a sound once: `tempm` as written or found under the
    // program folder, else sounds/menu/enter.wav; on the next pool slot when
    // `bufferindex` is -1. `temploop` holds the play flags: 0 once, 1 looping.
    void makesound(const std::string& tempm, double tempv, double tempp, int temploop,
                   int bufferindex);
    // Loads a WAV (blanks around the path trimmed) into a slot; a missing or
    // unusable file is logged and the slot keeps what it held.
    void setsound(int slot, const std::string& file);
    // Volume -5000..0 and pan -10000..10000, rounded; other values are ignored.
    void setvol(int z, double w);
    void setpan(int z, double w);

    int soundslot = 0;  // the slot the pool used last; 0 so the first is 2
    int maxslot = kSlotCount - 1;
    int soundready = 0;  // kDeviceReady once the device is there

    common::SoundSlots& soundbuffers() { return slots_; }

  private:
    int nextPoolSlot();

    common::SoundSlots slots_;
    std::string folder_;
    ErrorLog& log_;
};

}  // namespace thezorvel
