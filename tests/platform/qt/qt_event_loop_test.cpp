/*
 * Checks that waits on the scheduler over the real Qt loop end when a timer is due, even from
 * inside another timer's handler, and that running the loop returns once the program ends. The
 * fixture builds the scheduler on the loop and then attaches it back, before a test makes its
 * timers.
 */
#include "platform/qt/qt_event_loop.h"

#include <gtest/gtest.h>

#include "tests/platform/qt_app.h"

namespace platform {
namespace {

class QtEventLoopTest : public ::testing::Test {
  protected:
    QtEventLoopTest() {
        test::qtApp();
        loop.attach(scheduler);
    }
    // The programs' blocking wait: a timer whose handler sets its interval to 0.
    void hold(Timer& holder, int ms) {
        holder.setInterval(ms);
        while (holder.interval() != 0) scheduler.waitForEvents();
    }

    QtEventLoop loop;
    Scheduler scheduler{loop};
};

TEST_F(QtEventLoopTest, AWaitEndsWhenItsTimerIsDue) {
    Timer holder(scheduler, [&] { holder.setInterval(0); });
    const long long start = loop.nowMs();
    hold(holder, 30);
    EXPECT_GE(loop.nowMs() - start, 30);
}

TEST_F(QtEventLoopTest, TimersFireInsideANestedWait) {
    Timer holder(scheduler, [&] { holder.setInterval(0); });
    int ticks = 0;
    // -1 means the outer handler has not finished. A count of 0 still ends the loop below, so
    // missing ticks fail the test instead of hanging it.
    int ticksDuringHold = -1;
    Timer ticker(
        scheduler, [&] { ++ticks; }, 10);
    Timer outer(
        scheduler,
        [&] {
            // Switched off first, so this 5 ms timer does not fire again within the 60 ms hold.
            outer.setEnabled(false);
            const int before = ticks;
            hold(holder, 60);
            ticksDuringHold = ticks - before;
        },
        5);
    while (ticksDuringHold < 0) scheduler.waitForEvents();
    EXPECT_GE(ticksDuringHold, 1);
}

TEST_F(QtEventLoopTest, RunReturnsOnceTheProgramEnds) {
    Timer ender(
        scheduler, [&] { scheduler.endProgram(); }, 10);
    loop.run();
    EXPECT_TRUE(scheduler.ended());
    loop.run();  // already ended: returns at once
}

TEST_F(QtEventLoopTest, DoEventsDoesNotBlock) {
    // Due only after a minute, so a doEvents that waited for the next timer would far exceed the
    // 1000 ms limit.
    Timer far(
        scheduler, [] {}, 60000);
    const long long start = loop.nowMs();
    scheduler.doEvents();
    EXPECT_LT(loop.nowMs() - start, 1000);
}

}  // namespace
}  // namespace platform
