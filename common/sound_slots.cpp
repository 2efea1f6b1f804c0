#include "common/sound_slots.h"

#include <stdexcept>
#include <utility>

#include "platform/core/numbers.h"

namespace common {

namespace {

// A level as the buffer takes it: rounded half to even. Far-out values are
// pinned first so they still reach the buffer as out of range, not as noise.
int wholeLevel(double value) {
    constexpr double kLimit = 1e9;
    const double pinned = value < -kLimit ? -kLimit : value > kLimit ? kLimit : value;
    return static_cast<int>(platform::roundEven(pinned));
}

}  // namespace

SoundSlots::SoundSlots(platform::SoundDevice& device, int slotCount,
                       std::vector<SlotLevels> fixedLevels)
    : device_(device),
      buffers_(static_cast<size_t>(slotCount)),
      files_(static_cast<size_t>(slotCount)),
      fixedLevels_(std::move(fixedLevels)) {
    fixedLevels_.resize(static_cast<size_t>(slotCount));
}

void SoundSlots::checkSlot(int slot) const {
    if (slot < 0 || slot >= size()) throw std::out_of_range("Subscript out of range");
}

void SoundSlots::load(int slot, const std::string& file) {
    checkSlot(slot);
    // Created before the old buffer goes, so a failed load keeps the slot whole.
    auto buffer = device_.createBufferFromFile(file, slot);
    buffers_[slot] = std::move(buffer);
}

void SoundSlots::setsound(int slot, const std::string& file) {
    if (file.empty()) return;
    load(slot, file);
    files_[slot] = file;
    buffers_[slot]->stop();
    const SlotLevels& levels = fixedLevels_[slot];
    if (levels.pan) setpan(slot, *levels.pan);
    if (levels.volume) setvol(slot, *levels.volume);
}

void SoundSlots::setvol(int slot, double volume) {
    checkSlot(slot);
    if (buffers_[slot]) buffers_[slot]->setVolume(wholeLevel(volume));
}

void SoundSlots::setpan(int slot, double pan) {
    checkSlot(slot);
    if (buffers_[slot]) buffers_[slot]->setPan(wholeLevel(pan));
}

void SoundSlots::release(int slot) {
    checkSlot(slot);
    buffers_[slot].reset();
    files_[slot].clear();
}

void SoundSlots::play(int slot, bool loop) {
    checkSlot(slot);
    if (buffers_[slot]) buffers_[slot]->play(loop);
}

void SoundSlots::stop(int slot) {
    checkSlot(slot);
    if (buffers_[slot]) buffers_[slot]->stop();
}

const std::string& SoundSlots::soundfiles(int slot) const {
    checkSlot(slot);
    return files_[slot];
}

platform::SoundBuffer* SoundSlots::soundbuffers(int slot) const {
    checkSlot(slot);
    return buffers_[slot].get();
}

}  // namespace common
