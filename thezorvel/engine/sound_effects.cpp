/*
 * Plays sound effects on numbered slots of a sound device. makesound finds a file, picks a slot,
 * then loads it, sets volume and balance, and plays; a loading or setting step that gives up does
 * not stop the later ones. Exceptions from the slots are caught here, so a failed effect does not
 * interrupt the caller.
 */
#include "thezorvel/engine/sound_effects.h"

#include "platform/core/numbers.h"
#include "thezorvel/engine/file_paths.h"

namespace thezorvel {

namespace {

constexpr int kVolumeLow = -5000;
constexpr int kVolumeHigh = 0;
constexpr int kPanLow = -10000;
constexpr int kPanHigh = 10000;

std::string trimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

SoundEffects::SoundEffects(platform::SoundDevice& device, std::string programFolder, ErrorLog& log)
    : slots_(device, kSlotCount), folder_(std::move(programFolder)), log_(log) {}

// Steps round the pool from kPoolFirst to maxslot: passing the end gives 1, which is then raised
// to kPoolFirst, so lower slots are not handed out here.
int SoundEffects::nextPoolSlot() {
    soundslot += 1;
    if (soundslot > maxslot) soundslot = 1;
    if (soundslot < kPoolFirst) soundslot = kPoolFirst;
    return soundslot;
}

void SoundEffects::makesound(const std::string& tempm, double tempv, double tempp, int temploop,
                             int bufferindex) {
    const std::string file =
        findFile(folder_, tempm).value_or(programFile(folder_, "sounds/menu/enter.wav"));
    if (bufferindex == kNextSlot) bufferindex = nextPoolSlot();
    setsound(bufferindex, file);
    setvol(bufferindex, tempv);
    setpan(bufferindex, tempp);
    try {
        // Only the lowest bit asks for looping: 3 loops, 2 does not.
        slots_.play(bufferindex, (temploop & 1) != 0);
    } catch (const std::exception& e) {
        log_.add(std::string("error in makesound: ") + e.what());
    }
}

void SoundEffects::setsound(int slot, const std::string& file) {
    const std::string path = trimBlanks(file);
    if (path.empty()) return;
    // Checked before soundready, so a missing file is logged even while the device is not ready.
    if (!pathfix(path)) {
        log_.add("File is missing: " + path);
        return;
    }
    if (soundready != kDeviceReady) return;
    try {
        slots_.setsound(slot, path);
    } catch (const std::exception& e) {
        log_.add(std::string("error in setsound: ") + e.what());
        log_.add(path + "   ");
        // The slot keeps its earlier sound; it plays next from its start.
        try {
            slots_.stop(slot);
        } catch (const std::exception&) {
        }
    }
}

void SoundEffects::setvol(int z, double w) {
    const long long volume = platform::roundEven(w);
    // A value out of range leaves the slot's volume as it was; nothing is clamped. The test
    // follows the rounding, so -5000.2 counts as -5000 and is accepted.
    if (volume < kVolumeLow || volume > kVolumeHigh) return;
    try {
        slots_.setvol(z, static_cast<double>(volume));
    } catch (const std::exception& e) {
        log_.add(std::string("error in setvol: ") + e.what());
    }
}

void SoundEffects::setpan(int z, double w) {
    const long long pan = platform::roundEven(w);
    // As with the volume, 10001 is ignored, not held to 10000.
    if (pan < kPanLow || pan > kPanHigh) return;
    try {
        slots_.setpan(z, static_cast<double>(pan));
    } catch (const std::exception& e) {
        log_.add(std::string("error in setpan: ") + e.what());
    }
}

}  // namespace thezorvel
