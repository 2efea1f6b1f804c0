/*
 * Checks the timing of a queue that plays phrases one after another through a single sound slot. A
 * 100 ms timer calls tick(), and each phrase holds the queue for its own number of ticks. The fake
 * device stamps its log with the virtual clock, and starts() turns that log into start times and
 * file names for the tests to compare.
 */
#include "common/phrase_queue.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

using testing_fakes::FakeEventLoop;
using testing_fakes::FakeSoundDevice;

// starts() searches the log for this number written out as 5, so the two must change together.
constexpr int kPhraseSlot = 5;

// A phrase queue played by a 100 ms timer on a virtual clock.
class PhraseQueueTest : public ::testing::Test {
  protected:
    PhraseQueueTest() {
        loop.scheduler = &scheduler;
        // Without the clock, entries would lack the leading time and starts() would match no load.
        device.clock = &loop.now;
    }

    // "TIME FILE" for every phrase started, in order.
    std::vector<std::string> starts() const {
        // A play entry names no file, so the name comes from the latest load before it: "100 5
        // load /s/a.wav" then "100 5 play once" gives "100 a.wav". The 11 is the length of the
        // searched text.
        std::vector<std::string> result;
        std::string lastLoad;
        for (const std::string& entry : device.log) {
            const auto load = entry.find(" 5 load /s/");
            if (load != std::string::npos) lastLoad = entry.substr(load + 11);
            if (entry.ends_with(" 5 play once"))
                result.push_back(entry.substr(0, entry.find(' ')) + " " + lastLoad);
        }
        return result;
    }

    FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    FakeSoundDevice device;
    common::SoundSlots slots{device, 13};
    common::PhraseQueue phrases{slots, kPhraseSlot, "/s"};
    // Declared last so that it is destroyed first, while the queue its handler uses still exists.
    platform::Timer timer1{scheduler, [this] { phrases.tick(); }, 100};
};

// 32 ticks from 100 put the second phrase at 100 + 3200 = 3300.
TEST_F(PhraseQueueTest, EachPhraseHoldsTheQueueForItsTicks) {
    phrases.say("welcome.wav", 32);
    phrases.say("mainmenu.wav", 18);
    loop.runUntil(6000);
    EXPECT_EQ(starts(), (std::vector<std::string>{"100 welcome.wav", "3300 mainmenu.wav"}));
    EXPECT_TRUE(phrases.empty());
    EXPECT_EQ(phrases.saydelay(), 0);  // counted down after the last phrase
}

TEST_F(PhraseQueueTest, CountZeroBehavesAsOne) {
    for (const int ticks : {0, 1}) {
        device.log.clear();
        phrases.say("a.wav", ticks);
        phrases.say("b.wav", 5);
        // The clock runs on between rounds, so the first tick is worked out: 100 from a clock at
        // 0, 1100 from 1000.
        const long long first = (loop.now / 100 + 1) * 100;
        loop.runUntil(loop.now + 1000);
        EXPECT_EQ(starts(), (std::vector<std::string>{std::to_string(first) + " a.wav",
                                                      std::to_string(first + 100) + " b.wav"}))
            << "count " << ticks;
    }
}

TEST_F(PhraseQueueTest, AppendingPlaysNothingUntilTheNextTick) {
    phrases.say("a.wav", 5);
    EXPECT_TRUE(device.log.empty());
    loop.runUntil(99);
    EXPECT_TRUE(device.log.empty());
}

// The stop is logged at 450, between ticks. The countdown is dropped as well as the queue, or
// fresh.wav would wait until 3100.
TEST_F(PhraseQueueTest, InterruptStopsAtOnceAndTheNextPhraseStartsAtTheNextTick) {
    phrases.say("long.wav", 30);
    phrases.say("stale.wav", 5);
    loop.runUntil(450);
    phrases.interrupt();
    EXPECT_EQ(device.log.back(), "450 5 stop");
    phrases.say("fresh.wav", 5);
    loop.runUntil(1500);
    EXPECT_EQ(starts(), (std::vector<std::string>{"100 long.wav", "500 fresh.wav"}));
}

TEST_F(PhraseQueueTest, LettingTheHeadStartCutsTheSoundingPhrase) {
    phrases.say("long.wav", 30);
    phrases.say("next.wav", 5);
    phrases.say("last.wav", 5);
    loop.runUntil(250);
    phrases.letHeadStart();
    loop.runUntil(2000);
    EXPECT_EQ(starts(), (std::vector<std::string>{"100 long.wav", "300 next.wav", "800 last.wav"}));
}

// long.wav holds the queue from 100 for 10 ticks, so after.wav waits until 1100 although the queue
// was emptied at 150.
TEST_F(PhraseQueueTest, EmptyingWithoutResetKeepsTheCountdown) {
    phrases.say("long.wav", 10);
    loop.runUntil(150);
    phrases.clear();
    phrases.say("after.wav", 5);
    loop.runUntil(2000);
    EXPECT_EQ(starts(), (std::vector<std::string>{"100 long.wav", "1100 after.wav"}));
}

// A failed load uses up no ticks: here.wav starts on the very tick that gone.wav failed, at 100.
// The second gone.wav comes up after here.wav's 5 ticks and is not reported again.
TEST_F(PhraseQueueTest, MissingPhraseIsSkippedAndReportedOnce) {
    std::vector<std::string> reported;
    phrases.setLoadFailureHandler(
        [&](const std::string& path, const std::string&) { reported.push_back(path); });
    device.missing.insert("/s/gone.wav");
    phrases.say("gone.wav", 20);
    phrases.say("here.wav", 5);
    phrases.say("gone.wav", 20);
    loop.runUntil(1000);
    EXPECT_EQ(starts(), (std::vector<std::string>{"100 here.wav"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"/s/gone.wav"}));
    EXPECT_TRUE(phrases.empty());
}

// Ticks at 100 and 200 take 3 down to 1; later ticks stop at 0 and do not go below it.
TEST_F(PhraseQueueTest, EmptyQueueOnlyCountsTheDelayDown) {
    phrases.setSaydelay(3);
    loop.runUntil(250);
    EXPECT_EQ(phrases.saydelay(), 1);
    loop.runUntil(1000);
    EXPECT_EQ(phrases.saydelay(), 0);
    EXPECT_TRUE(device.log.empty());
}

}  // namespace
