/*
 * Checks a wait that blocks its caller while the event loop goes on running timers and events.
 * Handlers are scripted with at() on a virtual clock, and runUntil() dispatches them. A handler
 * that calls hold() drives the same loop from inside itself, so later events run nested within it.
 */
#include "common/blocking_wait.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace {

using testing_fakes::FakeEventLoop;

class BlockingWaitTest : public ::testing::Test {
  protected:
    // The loop calls handlers through this pointer without a null check, so it must be set before
    // anything is dispatched.
    BlockingWaitTest() { loop.scheduler = &scheduler; }

    // Runs `handler` as a window event at `atMs`.
    void at(long long atMs, std::function<void()> handler) {
        loop.events.emplace(atMs, std::move(handler));
    }

    FakeEventLoop loop;
    platform::Scheduler scheduler{loop};
    common::BlockingWait wait{scheduler};
};

// The interval is 1 ms and the clock is put at 5, so a single dispatch or timer pass would show up
// in `fired` or `dispatches`.
TEST_F(BlockingWaitTest, HoldZeroReturnsAtOnceWithoutDispatching) {
    bool fired = false;
    platform::Timer due(
        scheduler, [&] { fired = true; }, 1);
    loop.now = 5;  // the timer is due
    wait.hold(0);
    wait.hold(0.0004);  // rounds to 0 ms
    EXPECT_FALSE(fired);
    EXPECT_EQ(loop.dispatches, 0);
    EXPECT_FALSE(wait.waiting());
}

TEST_F(BlockingWaitTest, HoldWaitsWhileTimersRunAndKeysAreDropped) {
    int ticks = 0;
    platform::Timer player(
        scheduler, [&] { ++ticks; }, 100);
    std::vector<std::string> keys;
    auto key = [&](std::string name) {
        return [&keys, this, name] {
            if (wait.waiting()) return;  // the key handler's gate
            keys.push_back(name);
        };
    };
    // Called at 10, a hold of 0.2 s ends at 210. The key at 150 falls inside it and is dropped,
    // not kept for later.
    long long returnedAt = -1;
    at(10, [&] {
        wait.hold(0.2);
        returnedAt = loop.now;
    });
    at(150, key("during"));
    at(300, key("after"));
    loop.runUntil(400);
    EXPECT_EQ(returnedAt, 210);
    EXPECT_EQ(ticks, 4);  // 100 and 200 inside the wait, 300 and 400 after
    EXPECT_EQ(keys, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(wait.holder().enabled());
}

// 2.5 ms becomes 2 and 3.5 ms becomes 4; rounding halves up would give 3 for the first.
TEST_F(BlockingWaitTest, IntervalRoundsHalfToEven) {
    for (const auto& [held, expected] :
         std::vector<std::pair<double, long long>>{{0.0025, 2}, {0.0035, 4}, {4.5, 4500}}) {
        const double seconds = held;  // clang 14 cannot capture a structured binding
        const long long start = loop.now;
        long long returnedAt = -1;
        at(start, [&] {
            wait.hold(seconds);
            returnedAt = loop.now;
        });
        loop.runUntil(start + 10000);
        EXPECT_EQ(returnedAt - start, expected) << seconds;
    }
}

// Alone, the outer wait would last until 1000. The inner one starts at 100, ends at 400 and takes
// the outer with it.
TEST_F(BlockingWaitTest, NestedWaitEndsTheOuterWaitToo) {
    long long outerEnd = -1, innerEnd = -1;
    at(0, [&] {
        wait.hold(1);
        outerEnd = loop.now;
    });
    at(100, [&] {
        wait.hold(0.3);
        innerEnd = loop.now;
    });
    loop.runUntil(2000);
    EXPECT_EQ(innerEnd, 400);
    EXPECT_EQ(outerEnd, 400);
}

TEST_F(BlockingWaitTest, EndingTheProgramUnwindsAWait) {
    bool returned = false;
    at(0, [&] {
        wait.hold(10);
        returned = true;
    });
    // Runs inside the hold; the line after hold() is then never reached.
    at(50, [&] { scheduler.endProgram(); });
    loop.runUntil(100);
    EXPECT_FALSE(returned);
    EXPECT_TRUE(scheduler.ended());
    EXPECT_TRUE(loop.quitCalled);
}

TEST_F(BlockingWaitTest, ABusyStretchKeepsTheGateClosedBetweenWaits) {
    {
        common::BlockingWait::Busy busy(wait);
        EXPECT_TRUE(wait.waiting());
        {
            common::BlockingWait::Busy nested(wait);
            // Called straight from the test body: hold() turns the loop itself, without
            // runUntil().
            wait.hold(0.1);
        }
        EXPECT_TRUE(wait.waiting());  // after the wait and the nested stretch
    }
    EXPECT_FALSE(wait.waiting());
}

}  // namespace
