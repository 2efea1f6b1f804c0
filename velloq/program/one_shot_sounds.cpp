/*
 * Plays sounds by stepping round a fixed pool of slots; the first call raises the counter from 0
 * to 1, below the pool, and so starts at slot 2.
 */
#include "velloq/program/one_shot_sounds.h"

namespace velloq {

void OneShotSounds::makesound(const std::string& tempm, double tempv, double tempp) {
    ++soundslot_;
    if (soundslot_ > kLastPoolSlot || soundslot_ < kFirstPoolSlot) soundslot_ = kFirstPoolSlot;
    if (tempm != slots_.soundfiles(soundslot_)) slots_.setsound(soundslot_, tempm);
    slots_.setvol(soundslot_, tempv);
    slots_.setpan(soundslot_, tempp);
    slots_.play(soundslot_, false);
}

}  // namespace velloq
