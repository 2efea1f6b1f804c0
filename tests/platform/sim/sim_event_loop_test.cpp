/*
 * Runs the simulated event loop through the scheduler on a virtual clock and checks which callback
 * runs at which time. Tests queue events, arm timers, set an end time and let the scheduler wait
 * its way there; one calls dispatchPending by hand instead, which leaves the clock alone. Handlers
 * write the loop's time and a label into a shared log, so one comparison checks both order and
 * timing.
 */
#include "platform/sim/sim_event_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

class SimEventLoopTest : public ::testing::Test {
  protected:
    void note(const std::string& what) { log.push_back(std::to_string(loop.nowMs()) + ' ' + what); }
    // Runs as the scenario runner does, until the run is over.
    void runToEnd() {
        // A ProgramEnded thrown out of a wait is a normal way for a run to stop; it is swallowed
        // so the test can go on to its checks.
        try {
            while (!scheduler.ended()) scheduler.waitForEvents();
        } catch (const ProgramEnded&) {
        }
    }

    // Must stay ahead of the scheduler, which is built on it and destroyed first.
    SimEventLoop loop;
    Scheduler scheduler{loop};
    std::vector<std::string> log;
};

TEST_F(SimEventLoopTest, TimersFireOnTheirDueTimesAndBeforeEventsOfTheSameTime) {
    // Due at 100, 200 and 300: the tick falling exactly on the end time still fires.
    Timer tick(
        scheduler, [&] { note("tick"); }, 100);
    loop.schedule(200, [&] { note("key"); });
    loop.schedule(250, [&] { note("key2"); });
    loop.setEndMs(300);
    runToEnd();
    EXPECT_EQ(
        log, (std::vector<std::string>{"100 tick", "200 tick", "200 key", "250 key2", "300 tick"}));
    EXPECT_TRUE(loop.finished());
    EXPECT_EQ(loop.nowMs(), 300);
}

TEST_F(SimEventLoopTest, EventsArriveInsideANestedWait) {
    // Firing puts the interval back to 0, which is what ends the inner wait at 200.
    Timer holder(scheduler, [&] { holder.setInterval(0); });
    loop.schedule(0, [&] {
        note("hold");
        holder.setInterval(200);
        while (holder.interval() != 0) scheduler.waitForEvents();
        note("held");
    });
    loop.schedule(0, [&] { note("same moment"); });
    loop.schedule(50, [&] { note("during"); });
    loop.schedule(250, [&] { note("after"); });
    loop.setEndMs(250);
    runToEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"0 hold", "0 same moment", "50 during", "200 held",
                                             "250 after"}));
}

TEST_F(SimEventLoopTest, TheEndOfTheRunUnwindsAWaitInsideAHandler) {
    Timer holder(scheduler, [&] { holder.setInterval(0); });
    // The timer would fire at 1010, past the end at 500, so the wait is left by an exception and
    // the note is skipped.
    loop.schedule(10, [&] {
        scheduler.runHandler([&] {
            holder.setInterval(1000);
            while (holder.interval() != 0) scheduler.waitForEvents();
            note("never");
        });
    });
    loop.setEndMs(500);
    runToEnd();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(loop.finished());
    EXPECT_EQ(loop.nowMs(), 500);
}

TEST_F(SimEventLoopTest, DispatchPendingDeliversWhatIsDueButNotWhatItPosts) {
    loop.schedule(0, [&] {
        note("first");
        // Held back for the next call, so a handler that posts cannot prolong the dispatch it runs
        // in.
        loop.post([&] { note("posted"); });
    });
    loop.schedule(10, [&] { note("later"); });
    loop.dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"0 first"}));
    loop.dispatchPending();
    EXPECT_EQ(log, (std::vector<std::string>{"0 first", "0 posted"}));
}

TEST_F(SimEventLoopTest, PostedEventsComeAheadOfLaterQueuedOnesOfTheSameMoment) {
    // Posts run in the order made: "moved again" is posted last, so it follows "second post", yet
    // still precedes the queued key.
    loop.schedule(5, [&] {
        note("place");
        loop.post([&] {
            note("moved");
            loop.post([&] { note("moved again"); });
        });
        loop.post([&] { note("second post"); });
    });
    loop.schedule(5, [&] { note("next key"); });
    loop.setEndMs(5);
    runToEnd();
    EXPECT_EQ(log, (std::vector<std::string>{"5 place", "5 moved", "5 second post", "5 moved again",
                                             "5 next key"}));
}

TEST_F(SimEventLoopTest, TheClockMovesInOneStepPerWaitAndTellsTheSoundDevice) {
    std::vector<std::pair<long long, long long>> steps;
    loop.onAdvance([&](long long from, long long to) { steps.emplace_back(from, to); });
    Timer tick(
        scheduler, [] {}, 40);
    loop.setEndMs(100);
    runToEnd();
    // The last step is cut to 20 ms by the end time; the next tick would be due at 120.
    EXPECT_EQ(steps, (std::vector<std::pair<long long, long long>>{{0, 40}, {40, 80}, {80, 100}}));
}

TEST_F(SimEventLoopTest, TheProgramEndingStopsTheRunAndIsNotTheScriptEnding) {
    loop.schedule(30, [&] { scheduler.runHandler([&] { scheduler.endProgram(); }); });
    loop.schedule(40, [&] { note("never"); });
    loop.setEndMs(100);
    runToEnd();
    EXPECT_TRUE(scheduler.ended());
    EXPECT_TRUE(loop.quitRequested());
    // finished() stays false because the program stopped at 30, short of the scripted end at 100.
    EXPECT_FALSE(loop.finished());
    EXPECT_EQ(loop.nowMs(), 30);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace platform
