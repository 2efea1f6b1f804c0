/*
 * Checks a table of numbered sound slots, each holding one buffer, its file name and optional
 * fixed levels. The fake device logs the calls that reach it, so the tests can compare their exact
 * order and also show when nothing was sent.
 */
#include "common/sound_slots.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

using testing_fakes::FakeSoundDevice;

// Indexed by slot, pan first and then volume; an unset value leaves that level alone. There are
// four entries for the fixture's five slots.
std::vector<common::SlotLevels> someLevels() {
    return {{0, -1000}, {-7000, -2700}, {}, {std::nullopt, -3000}};
}

class SoundSlotsTest : public ::testing::Test {
  protected:
    FakeSoundDevice device;
    common::SoundSlots slots{device, 5, someLevels()};
};

// The fixed levels are applied after the load because they are set on the new buffer.
TEST_F(SoundSlotsTest, SetsoundLoadsStopsAndAppliesTheSlotsFixedLevels) {
    slots.setsound(1, "/s/x.wav");
    EXPECT_EQ(device.log, (std::vector<std::string>{"1 load /s/x.wav", "1 stop", "1 pan -7000",
                                                    "1 volume -2700"}));
    EXPECT_EQ(slots.soundfiles(1), "/s/x.wav");

    device.log.clear();
    slots.setsound(3, "/s/dong.wav");  // volume only, pan left as created
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"3 load /s/dong.wav", "3 stop", "3 volume -3000"}));
    EXPECT_EQ(slots.soundbuffers(3)->pan(), 0);

    device.log.clear();
    slots.setsound(2, "/s/y.wav");  // no fixed levels
    EXPECT_EQ(device.log, (std::vector<std::string>{"2 load /s/y.wav", "2 stop"}));
}

// The first buffer is left playing on a loop, so a stopped one afterwards shows that its state was
// not carried over.
TEST_F(SoundSlotsTest, EveryLoadGivesAFreshStoppedBuffer) {
    slots.setsound(0, "/s/x.wav");
    slots.play(0, true);
    const platform::SoundBuffer* first = slots.soundbuffers(0);
    slots.setsound(0, "/s/x.wav");
    EXPECT_NE(slots.soundbuffers(0), first);
    EXPECT_FALSE(slots.soundbuffers(0)->isPlaying());
}

// An empty name returns quietly while a file that cannot be loaded throws. In both cases the slot
// keeps its old buffer and file name, and the buffer gets no stop or level.
TEST_F(SoundSlotsTest, EmptyFileOrFailedLoadChangesNothing) {
    slots.setsound(1, "/s/x.wav");
    const platform::SoundBuffer* before = slots.soundbuffers(1);
    device.log.clear();
    device.missing.insert("/s/missing.wav");

    slots.setsound(1, "");
    EXPECT_THROW(slots.setsound(1, "/s/missing.wav"), platform::SoundError);
    EXPECT_EQ(slots.soundbuffers(1), before);
    EXPECT_EQ(slots.soundfiles(1), "/s/x.wav");
    EXPECT_TRUE(device.log.empty());
}

// Slot 1 has fixed levels, yet load() sends neither them nor a stop, and the file name stays
// empty.
TEST_F(SoundSlotsTest, LoadRecordsNoFileAndSetsNoLevel) {
    slots.load(1, "/s/land2.wav");
    EXPECT_EQ(device.log, (std::vector<std::string>{"1 load /s/land2.wav"}));
    EXPECT_EQ(slots.soundfiles(1), "");
    EXPECT_NE(slots.soundbuffers(1), nullptr);
}

TEST_F(SoundSlotsTest, LevelsRoundHalfToEvenAndSkipEmptySlots) {
    slots.setvol(2, -2700);  // never loaded: nothing happens
    slots.setpan(2, 100);
    slots.play(2, false);
    slots.stop(2);
    EXPECT_TRUE(device.log.empty());

    slots.setsound(2, "/s/y.wav");
    device.log.clear();
    // Halves go to the even neighbour: -2700.5 becomes -2700, -2701.5 becomes -2702 and 0.5
    // becomes 0.
    slots.setvol(2, -2700.5);
    slots.setvol(2, -2701.5);
    slots.setpan(2, 0.5);
    EXPECT_EQ(device.log,
              (std::vector<std::string>{"2 volume -2700", "2 volume -2702", "2 pan 0"}));
    // Far beyond the range of an int: the call throws and the slot keeps its last volume, -2702.
    EXPECT_THROW(slots.setvol(2, 1e300), platform::SoundError);
    EXPECT_EQ(slots.soundbuffers(2)->volume(), -2702);
}

// With five slots the valid numbers are 0 to 4. The range error comes before any call to the
// device.
TEST_F(SoundSlotsTest, SlotOutsideTheTableIsAnErrorAndChangesNothing) {
    EXPECT_THROW(slots.setsound(5, "/s/x.wav"), std::out_of_range);
    EXPECT_THROW(slots.setsound(-1, "/s/x.wav"), std::out_of_range);
    EXPECT_THROW(slots.setvol(5, 0), std::out_of_range);
    EXPECT_TRUE(device.log.empty());
}

// The last slot is count - 1, and count itself is already outside.
TEST(SoundSlotsSize, TableSizeIsTheProgramsOwn) {
    FakeSoundDevice device;
    for (const int count : {13, 17, 50}) {
        common::SoundSlots slots(device, count);
        EXPECT_EQ(slots.size(), count);
        EXPECT_NO_THROW(slots.setsound(count - 1, "/s/x.wav"));
        EXPECT_THROW(slots.setsound(count, "/s/x.wav"), std::out_of_range);
    }
}

}  // namespace
