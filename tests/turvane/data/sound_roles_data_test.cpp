/*
 * Checks the fixed sound levels of the slots and the loading of the terrain sounds, using a fake
 * device that logs loads and can pretend files are missing. Both tests build SoundSlots with the
 * levels from turvaneSlotLevels, then look at the buffers and the log.
 */
#include <gtest/gtest.h>

#include "common/fakes.h"
#include "turvane/engine/sound_roles.h"

namespace {

using namespace turvane;

TEST(TurvaneSoundSlots, EverySlotTakesItsFixedPanAndVolume) {
    testing_fakes::FakeSoundDevice device;
    common::SoundSlots slots(device, kSoundSlotCount, turvaneSlotLevels());
    const struct {
        int pan, volume;
    } expected[kSoundSlotCount] = {
        {0, -1000}, {-7000, -2700}, {7000, -2700}, {0, -2700}, {0, -2700}, {0, 0}, {0, 0},
        {0, -3000}, {0, 0},         {0, 0},        {0, 0},     {0, 0},     {0, 0}};
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        // The same file goes into each slot, so differences in pan and volume can only come from
        // the slot's own levels.
        slots.setsound(slot, "/p/sounds/dong.wav");
        EXPECT_EQ(slots.soundbuffers(slot)->pan(), expected[slot].pan) << slot;
        EXPECT_EQ(slots.soundbuffers(slot)->volume(), expected[slot].volume) << slot;
    }
    // Loading one slot leaves the others' levels alone.
    slots.setvol(1, -500);
    slots.setsound(slots::kEvent, "/p/sounds/dong.wav");
    // The -500 differs from this slot's fixed -2700, so applying the levels to the whole set again
    // on a load would show here.
    EXPECT_EQ(slots.soundbuffers(1)->volume(), -500);
}

TEST(TurvaneSoundSlots, LoadWaveFillsTheTerrainSlotsWithoutRecordingThem) {
    testing_fakes::FakeSoundDevice device;
    common::SoundSlots slots(device, kSoundSlotCount, turvaneSlotLevels());
    EXPECT_FALSE(LoadWave(slots, "/p"));
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"0 load /p/sounds/land1.wav", "1 load /p/sounds/land2.wav",
                                        "2 load /p/sounds/path.wav", "3 load /p/sounds/water.wav",
                                        "4 load /p/sounds/blank.wav"}));
    for (int slot = 0; slot <= 4; ++slot) {
        EXPECT_NE(slots.soundbuffers(slot), nullptr);
        // The buffer is filled but the file name stays empty, which is what sets LoadWave apart
        // from loading through setsound.
        EXPECT_EQ(slots.soundfiles(slot), "");
    }
    // The first call found its files and returned nothing. With one marked missing, the second
    // returns the path of that file, so the result is an error and not a sign of success.
    device.missing.insert("/p/sounds/water.wav");
    EXPECT_EQ(LoadWave(slots, "/p"), "/p/sounds/water.wav");
}

}  // namespace
